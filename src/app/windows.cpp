/*
 * Fills the registry with one factory per WindowId. No window is built here: each is constructed
 * when its factory runs, and it is handed the registry through which it reaches the other windows.
 */
#include "app/windows.h"

#include "aids/advancedwindow.h"
#include "aids/howtowindow.h"
#include "generators/characterwindow.h"
#include "generators/itemwindow.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "shell/displaywindow.h"
#include "shell/mainmenu.h"
#include "shell/registry.h"

namespace kestrune {

void registerWindows(WindowRegistry &r)
{
    r.setFactory(WindowId::MainMenu, [](WindowRegistry &reg) { return new MainMenu(reg); });
    r.setFactory(WindowId::Display, [](WindowRegistry &reg) { return new DisplayWindow(reg); });
    // The lambda copies the pointer, so each factory keeps its own table after the loop ends; the
    // tables are globals and outlive it.
    for (const ItemWindowTable *table : {&armourWindow, &weaponsWindow, &potionsWindow, &itemsWindow})
        r.setFactory(table->id, [table](WindowRegistry &reg) { return new ItemWindow(*table, reg); });
    r.setFactory(WindowId::Animals, makeCharacterWindow);
    r.setFactory(WindowId::Advanced, makeAdvancedWindow);
    r.setFactory(WindowId::HowTo, makeHowToWindow);
    r.setFactory(WindowId::About, makeAboutWindow);
    r.setFactory(WindowId::Help, makeHelpWindow);
}

} // namespace kestrune
