#pragma once

// What a window may ask about the desktop it runs on. Start-up's choice of
// platform is app/platform.h's.

#include <string_view>

namespace kestrune {

// Whether the windows are on Qt's native Wayland platform, where the
// compositor places every window and may leave its title bar to the client.
// Needs the application object.
bool onNativeWayland();

// Whether Qt's platform of this name is native Wayland: "wayland", or
// "wayland-egl" and the other variants named after it.
bool isNativeWayland(std::string_view platformName);

} // namespace kestrune
