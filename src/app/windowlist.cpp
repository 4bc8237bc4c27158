#include "app/windowlist.h"

#include <utility>

#include "shell/registry.h"
#include "windows/aboutwindow.h"
#include "windows/displaywindow.h"
#include "windows/formtables.h"
#include "windows/helpwindow.h"
#include "windows/howtowindow.h"
#include "windows/mainmenu.h"

namespace kestrune {
namespace {

// A window of class W.
template<typename W>
ManagedWindow *build(WindowRegistry &owner)
{
    return new W(owner);
}

// The form window of the table at this place of formTables.
template<std::size_t place>
ManagedWindow *buildFormWindow(WindowRegistry &owner)
{
    return new FormWindow(*formTables[place], owner);
}

template<std::size_t... place>
void registerFormWindows(WindowRegistry &registry, std::index_sequence<place...>)
{
    (registry.setFactory(formTables[place]->id, buildFormWindow<place>), ...);
}

struct Entry {
    WindowId id;
    WindowRegistry::Factory factory;
};

// Every window but the form windows and how it is built; the form windows
// are one class with a table each (formTables).
constexpr Entry windowClasses[] = {
    {WindowId::MainMenu, build<MainMenu>},
    {WindowId::Display, build<DisplayWindow>},
    {WindowId::HowTo, build<HowToWindow>},
    {WindowId::About, build<AboutWindow>},
    {WindowId::Help, build<HelpWindow>},
};
static_assert(std::size(windowClasses) + std::size(formTables) == windowCount, "every window has a class");

} // namespace

void registerWindows(WindowRegistry &registry)
{
    for (const Entry &entry : windowClasses)
        registry.setFactory(entry.id, entry.factory);
    registerFormWindows(registry, std::make_index_sequence<formTables.size()>());
}

} // namespace kestrune
