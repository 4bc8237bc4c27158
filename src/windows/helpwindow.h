#pragma once

#include "shell/registry.h"

namespace kestrune {

// The author's note in one label and nothing else; the title-bar close or
// Escape discards the window.
class HelpWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit HelpWindow(WindowRegistry &owner);
};

} // namespace kestrune
