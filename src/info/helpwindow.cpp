#include "info/helpwindow.h"

#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// Not built yet: the window with its caption and size only.
ManagedWindow *makeHelpWindow(WindowRegistry &registry)
{
    auto *window = new ManagedWindow(WindowId::Help, registry);
    setUpWindow(window, QStringLiteral("Help"), 4680, 3090);
    return window;
}

} // namespace kestrune
