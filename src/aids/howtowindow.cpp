#include "aids/howtowindow.h"

#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// Not built yet: the window with its caption and size only.
ManagedWindow *makeHowToWindow(WindowRegistry &registry)
{
    auto *window = new ManagedWindow(WindowId::HowTo, registry);
    setUpWindow(window, QStringLiteral("How To.........."), 5055, 6015);
    return window;
}

} // namespace kestrune
