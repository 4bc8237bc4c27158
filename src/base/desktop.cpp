#include "base/desktop.h"

#include <QGuiApplication>

namespace kestrune {

bool onNativeWayland()
{
    // The plugin is "wayland", or "wayland-egl" and the like when named so.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace kestrune
