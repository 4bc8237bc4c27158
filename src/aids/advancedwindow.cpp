#include "aids/advancedwindow.h"

#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// Not built yet: the window with its caption and size only.
ManagedWindow *makeAdvancedWindow(WindowRegistry &registry)
{
    auto *window = new ManagedWindow(WindowId::Advanced, registry);
    setUpWindow(window, QStringLiteral("Advanced"), 10575, 7860);
    return window;
}

} // namespace kestrune
