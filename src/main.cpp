#include <QApplication>

#include "app/look.h"
#include "app/platform.h"
#include "app/windows.h"
#include "shell/registry.h"

int main(int argc, char *argv[])
{
    // On a Wayland session with XWayland, through XWayland unless the user
    // names a platform (app/platform.h says why).
    const std::string platform = kestrune::preferredPlatform(kestrune::sessionFromEnvironment(), argc, argv);
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", platform.c_str());

    QApplication app(argc, argv);
    kestrune::applyLook();

    kestrune::WindowRegistry registry;
    kestrune::registerWindows(registry);
    registry.show(kestrune::WindowId::MainMenu);

    const int status = QApplication::exec();
    // Windows closed by Exit are deleted here, before the application goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
