#pragma once

#include <string>

namespace kestrune {

// What start-up reads of the desktop session, from the environment.
struct Session
{
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
    std::string sessionType;    // XDG_SESSION_TYPE
};

Session sessionFromEnvironment();

// The platform to ask Qt for before the application object exists, or an
// empty string to leave the choice to Qt. On a Wayland session that also has
// XWayland (DISPLAY set) this is "xcb;wayland": the program runs through
// XWayland, where its windows stand where it puts them and the desktop draws
// their title bars from their hints, as on X11; Qt falls back to the native
// Wayland platform when XWayland does not answer. Without XWayland, and on
// any other session, Qt's own choice stands. A platform the user names, in
// QT_QPA_PLATFORM or with -platform (or --platform) on the command line,
// always wins.
std::string preferredPlatform(const Session &session, int argc, const char *const *argv);

// Whether the windows are on Qt's native Wayland platform, where the
// compositor places every window and may leave its title bar to the client.
// Needs the application object.
bool onNativeWayland();

} // namespace kestrune
