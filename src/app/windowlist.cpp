#include "app/windowlist.h"

#include <utility>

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

// A window of class W.
template<typename W>
ManagedWindow *build(WindowRegistry &owner)
{
    return new W(owner);
}

// The item window of the table at this place of itemWindowTables.
template<std::size_t place>
ManagedWindow *buildItemWindow(WindowRegistry &owner)
{
    return new ItemWindow(*itemWindowTables[place], owner);
}

template<std::size_t... place>
void registerItemWindows(WindowRegistry &registry, std::index_sequence<place...>)
{
    (registry.setFactory(itemWindowTables[place]->id, buildItemWindow<place>), ...);
}

struct Entry {
    WindowId id;
    WindowRegistry::Factory factory;
};

// Every window but the item windows and how it is built; the item windows
// are one class with a table each (itemWindowTables).
constexpr Entry windowClasses[] = {
    {WindowId::MainMenu, build<MainMenu>},
    {WindowId::Display, build<DisplayWindow>},
    {WindowId::Animals, build<CharacterWindow>},
    {WindowId::Advanced, build<AdvancedWindow>},
    {WindowId::HowTo, build<HowToWindow>},
    {WindowId::About, build<AboutWindow>},
    {WindowId::Help, build<HelpWindow>},
};
static_assert(std::size(windowClasses) + std::size(itemWindowTables) == windowCount, "every window has a class");

} // namespace

void registerWindows(WindowRegistry &registry)
{
    for (const Entry &entry : windowClasses)
        registry.setFactory(entry.id, entry.factory);
    registerItemWindows(registry, std::make_index_sequence<itemWindowTables.size()>());
}

} // namespace kestrune
