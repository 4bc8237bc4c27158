#pragma once

#include "shell/registry.h"
#include "widgets/placement.h"
#include "windows/windowbutton.h"

namespace kestrune {

// The menu's client area. Its last row of buttons runs 15 twips past its
// foot, as designed; the start-up benchmark's floors copy it.
inline constexpr ClientArea mainMenuArea{3255, 1800};

// The menu's buttons, in their Tab order; 1095 x 615 each, overlapping
// their neighbours by 15 twips. The start-up benchmark's floor copies the
// first.
inline constexpr WindowButton mainMenuButtons[] = {
    {{"Command1", u"Armour", 0, 0, 1095, 615}, ButtonAction::Open, WindowId::Armour},
    {{"Command2", u"Weapons", 1080, 0, 1095, 615}, ButtonAction::Open, WindowId::Weapons},
    {{"Command3", u"Potions", 2160, 0, 1095, 615}, ButtonAction::Open, WindowId::Potions},
    {{"Command4", u"Items", 0, 600, 1095, 615}, ButtonAction::Open, WindowId::Items},
    {{"Command5", u"Advanced", 1080, 600, 1095, 615}, ButtonAction::Open, WindowId::Advanced},
    {{"Command6", u"Animals", 2160, 600, 1095, 615}, ButtonAction::Open, WindowId::Animals},
    {{"Command7", u"Info", 0, 1200, 1095, 615}, ButtonAction::OpenBeside, WindowId::About},
    {{"Command8", u"Help", 1080, 1200, 1095, 615}, ButtonAction::OpenBeside, WindowId::Help},
    {{"Command9", u"Exit", 2160, 1200, 1095, 615}, ButtonAction::End},
};

// The main menu: a button for every row of mainMenuButtons, where the row
// places it. Most open a window and hide the menu, Info and Help open theirs
// beside it, Exit ends the program.
class MainMenu : public ManagedWindow
{
    Q_OBJECT
public:
    explicit MainMenu(WindowRegistry &owner);
};

} // namespace kestrune
