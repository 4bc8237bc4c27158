#include "generators/characterwindow.h"

#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// Not built yet: the window with its caption and size only.
ManagedWindow *makeCharacterWindow(WindowRegistry &registry)
{
    auto *window = new ManagedWindow(WindowId::Animals, registry);
    setUpWindow(window, QStringLiteral("Humans & Animals"), 10380, 8235);
    return window;
}

} // namespace kestrune
