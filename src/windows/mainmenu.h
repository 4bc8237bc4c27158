#pragma once

#include "shell/registry.h"

namespace kestrune {

// The main menu: nine buttons in three rows. Six open a window and hide the
// menu, Info and Help open theirs beside it, Exit ends the program.
class MainMenu : public ManagedWindow
{
    Q_OBJECT
public:
    explicit MainMenu(WindowRegistry &owner);
};

} // namespace kestrune
