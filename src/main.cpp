#include <QApplication>

#include "app/commandline.h"
#include "app/look.h"
#include "app/platform.h"
#include "app/runningmark.h"
#include "app/windowlist.h"
#include "shell/registry.h"

int main(int argc, char *argv[])
{
    // So that an installer can tell Kestrune is running (Windows only).
    kestrune::markRunning();

    // Through XWayland on a Wayland session that has it, FreeType fonts on
    // Windows, unless the user names a platform (app/platform.h says why).
    const std::string platform = kestrune::choosePlatform(argc, argv);

    QApplication app(argc, argv);
    // --help, --version, or an option Kestrune does not know: the answer,
    // and no window. Qt has taken its own options by now.
    if (const std::optional<int> answered = kestrune::answerCommandLine(QCoreApplication::arguments()))
        return *answered;
    // Offscreen by the program's choice only where an answer was asked for,
    // no display exists or the display named did not answer (Qt's fallback):
    // with nothing answered, no window can open. Offscreen named by the user
    // (QT_QPA_PLATFORM, -platform) leaves the choice empty and opens them.
    if (!platform.empty() && QGuiApplication::platformName() == QLatin1StringView("offscreen"))
        return kestrune::refuseWithoutDisplay();
    kestrune::applyLook();

    kestrune::WindowRegistry registry;
    kestrune::registerWindows(registry);
    registry.show(kestrune::WindowId::MainMenu);

    const int status = QApplication::exec();
    // Windows closed by Exit are deleted here, before the application goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
