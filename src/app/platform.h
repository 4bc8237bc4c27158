#pragma once

#include <string>

namespace kestrune {

// What start-up reads of the desktop it runs on, from the environment.
struct Session
{
    std::string qpaPlatform;    // QT_QPA_PLATFORM
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
    std::string sessionType;    // XDG_SESSION_TYPE
    bool windows = false;       // a Windows desktop
};

Session sessionFromEnvironment();

// The platform to ask Qt for before the application object exists, or an
// empty string to leave the choice to Qt. A platform the user names, in
// QT_QPA_PLATFORM or with -platform (or --platform) on the command line,
// always wins.
//  - Windows: the windows platform with FreeType fonts. Qt's default engine
//    there (GDI) measures Liberation Sans wider than FreeType does on Linux
//    ("Make Advanced" 74 px against 71 at 10 px), and captions would no
//    longer fit their boxes.
//  - A Wayland session that also has XWayland (DISPLAY set):
//    "xcb;wayland;offscreen". The program runs through XWayland, where its
//    windows stand where it puts them and the desktop draws their title bars
//    from their hints, as on X11; Qt falls back to native Wayland when
//    XWayland does not answer.
//  - X11 (DISPLAY set, no Wayland session): "xcb;offscreen".
//    Offscreen is the last resort of both: where no display named answers
//    (ssh whose X forwarding has gone), Qt falls back to it instead of
//    aborting, and a command line that asks for windows is told so.
//  - --help or --version on Linux: the offscreen platform, so that the
//    answer comes in a shell without a display too (a console, ssh), where
//    Qt could not start on X11 or Wayland.
//  - No display at all on Linux (neither DISPLAY nor WAYLAND_DISPLAY, and
//    no Wayland session): offscreen too, so that any command line gets its
//    answer, and one that asks for windows is told there is no display
//    (app/commandline.h) where Qt would abort.
//  - Anywhere else (native Wayland alone) Qt's own choice stands.
std::string preferredPlatform(const Session &session, int argc, const char *const *argv);

// Sets QT_QPA_PLATFORM to the preferred platform, if there is one, and
// returns it. Called before the application object is made, by main and by
// the tests' harness.
std::string choosePlatform(int argc, const char *const *argv);

} // namespace kestrune
