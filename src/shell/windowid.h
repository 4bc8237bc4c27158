#pragma once

// Every window of the program and what makes each one itself: its object
// name and its caption. The program builds its windows from this table and
// the tests find them by it; each window's size stands with its controls.
// Plain C++, no Qt.

#include <array>
#include <string_view>

namespace kestrune {

// Each window exists at most once.
enum class WindowId {
    MainMenu,
    Armour,
    Weapons,
    Potions,
    Help,
    Items,
    Advanced,
    HowTo,
    Animals,
    Display,
    About,
};

struct WindowIdentity {
    WindowId id;
    std::string_view name;
    std::u16string_view caption;
};

inline constexpr std::array windowTable{
    // "v0.2" belongs to the main menu's caption as designed; the program's version is version.h's.
    WindowIdentity{WindowId::MainMenu, "Form1", u"Kestrune v0.2"},
    WindowIdentity{WindowId::Armour, "Form2", u"Armour"},
    WindowIdentity{WindowId::Weapons, "Form3", u"Weapons"},
    WindowIdentity{WindowId::Potions, "Form4", u"Potions"},
    WindowIdentity{WindowId::Help, "Form5", u"Help"},
    WindowIdentity{WindowId::Items, "Form6", u"Items"},
    WindowIdentity{WindowId::Advanced, "Form7", u"Advanced"},
    WindowIdentity{WindowId::HowTo, "Form8", u"How To.........."},
    WindowIdentity{WindowId::Animals, "Form9", u"Humans & Animals"},
    WindowIdentity{WindowId::Display, "Form10", u"Display"},
    WindowIdentity{WindowId::About, "frmSplash", u"Info"},
};

inline constexpr int windowCount = int(windowTable.size());

// The window's row of the table, found by its id.
constexpr const WindowIdentity &identity(WindowId id)
{
    for (const WindowIdentity &w : windowTable)
        if (w.id == id)
            return w;
    return windowTable.front(); // unreachable: every id has its row (checked below)
}

namespace detail {
constexpr bool everyIdOnce()
{
    for (int i = 0; i < windowCount; ++i) {
        int found = 0;
        for (const WindowIdentity &w : windowTable)
            found += int(w.id) == i;
        if (found != 1)
            return false;
    }
    return true;
}
static_assert(everyIdOnce(), "every window id has exactly one row in the window table");
} // namespace detail

} // namespace kestrune
