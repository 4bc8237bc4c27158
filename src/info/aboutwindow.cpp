#include "info/aboutwindow.h"

#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// Not built yet: the window with its caption and size only.
ManagedWindow *makeAboutWindow(WindowRegistry &registry)
{
    auto *window = new ManagedWindow(WindowId::About, registry);
    setUpWindow(window, QStringLiteral("Info"), 7380, 4665);
    return window;
}

} // namespace kestrune
