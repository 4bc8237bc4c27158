#pragma once

#include "shell/registry.h"
#include "widgets/placement.h"

namespace kestrune {

enum class MenuAction {
    Open,       // shows its window, then hides the menu
    OpenBeside, // shows its window; the menu stays
    End,        // ends the program
};

struct MenuButton {
    ButtonPlace button;
    MenuAction action;
    WindowId target;
};

// The menu's buttons, in their Tab order; 1095 x 615 each, overlapping
// their neighbours by 15 twips. The start-up benchmark's floor copies the
// first.
inline constexpr MenuButton mainMenuButtons[] = {
    {{"Command1", u"Armour", 0, 0, 1095, 615}, MenuAction::Open, WindowId::Armour},
    {{"Command2", u"Weapons", 1080, 0, 1095, 615}, MenuAction::Open, WindowId::Weapons},
    {{"Command3", u"Potions", 2160, 0, 1095, 615}, MenuAction::Open, WindowId::Potions},
    {{"Command4", u"Items", 0, 600, 1095, 615}, MenuAction::Open, WindowId::Items},
    {{"Command5", u"Advanced", 1080, 600, 1095, 615}, MenuAction::Open, WindowId::Advanced},
    {{"Command6", u"Animals", 2160, 600, 1095, 615}, MenuAction::Open, WindowId::Animals},
    {{"Command7", u"Info", 0, 1200, 1095, 615}, MenuAction::OpenBeside, WindowId::About},
    {{"Command8", u"Help", 1080, 1200, 1095, 615}, MenuAction::OpenBeside, WindowId::Help},
    {{"Command9", u"Exit", 2160, 1200, 1095, 615}, MenuAction::End, WindowId::MainMenu},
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
