#include "app/windowlist.h"

#include "shell/registry.h"
#include "windows/aboutwindow.h"
#include "windows/advancedwindow.h"
#include "windows/characterwindow.h"
#include "windows/displaywindow.h"
#include "windows/helpwindow.h"
#include "windows/howtowindow.h"
#include "windows/itemwindow.h"
#include "windows/mainmenu.h"

namespace kestrune {
namespace {

// A window of class W, built with the given table where it takes one.
template<typename W, const auto &...table>
ManagedWindow *build(WindowRegistry &owner)
{
    return new W(table..., owner);
}

struct Entry {
    WindowId id;
    WindowRegistry::Factory factory;
};

// Every window and how it is built; the four item windows are one class
// with a table each.
constexpr Entry windowClasses[] = {
    {WindowId::MainMenu, build<MainMenu>},
    {WindowId::Display, build<DisplayWindow>},
    {WindowId::Armour, build<ItemWindow, armourWindow>},
    {WindowId::Weapons, build<ItemWindow, weaponsWindow>},
    {WindowId::Potions, build<ItemWindow, potionsWindow>},
    {WindowId::Items, build<ItemWindow, itemsWindow>},
    {WindowId::Animals, build<CharacterWindow>},
    {WindowId::Advanced, build<AdvancedWindow>},
    {WindowId::HowTo, build<HowToWindow>},
    {WindowId::About, build<AboutWindow>},
    {WindowId::Help, build<HelpWindow>},
};
static_assert(std::size(windowClasses) == windowCount, "every window has a class");

} // namespace

void registerWindows(WindowRegistry &registry)
{
    for (const Entry &entry : windowClasses)
        registry.setFactory(entry.id, entry.factory);
}

} // namespace kestrune
