/*
 * Splits the test in two, so the prefix match can run on a plain name without an application
 * object.
 */
#include "base/desktop.h"

#include <QGuiApplication>

namespace kestrune {

bool onNativeWayland()
{
    return isNativeWayland(QGuiApplication::platformName().toStdString());
}

bool isNativeWayland(std::string_view platformName)
{
    return platformName.starts_with("wayland");
}

} // namespace kestrune
