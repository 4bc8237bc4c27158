#pragma once

#include "shell/registry.h"
#include "widgets/placement.h"

namespace kestrune {

class CommandButton;

// What a window's own button does: every button of the main menu, and a
// form window's Cancel, Exit and How To.
enum class ButtonAction {
    Open,       // shows its window, then hides this one (Cancel opens the menu)
    OpenBeside, // shows its window; this one stays
    End,        // ends the program
};

struct WindowButton {
    ButtonPlace button;
    ButtonAction action;
    WindowId target = WindowId::MainMenu;
};

// The button on the window, doing its action through the registry.
CommandButton *addWindowButton(ManagedWindow *window, WindowRegistry &registry, const WindowButton &button);

} // namespace kestrune
