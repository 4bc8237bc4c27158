#include "app/platform.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace kestrune {
namespace {

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Qt reads "-platform NAME" and "--platform NAME" anywhere on the command
// line; a trailing -platform with no name after it names nothing.
bool namesPlatform(int argc, const char *const *argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (!arg)
            continue;
        if (std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0)
            return true;
    }
    return false;
}

// --help, --version and their kin ask only for an answer on the terminal
// (app/commandline.h).
bool asksForAnAnswer(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!arg)
            continue;
        for (const char *answer : {"--help", "-help", "-h", "-?", "--help-all", "-help-all", "--version", "-version"})
            if (std::strcmp(arg, answer) == 0)
                return true;
    }
    return false;
}

} // namespace

Session sessionFromEnvironment()
{
#ifdef Q_OS_WIN
    const bool windows = true;
#else
    const bool windows = false;
#endif
    return {variable("QT_QPA_PLATFORM"), variable("WAYLAND_DISPLAY"), variable("DISPLAY"),
            variable("XDG_SESSION_TYPE"), windows};
}

std::string preferredPlatform(const Session &session, int argc, const char *const *argv)
{
    // Qt takes an empty QT_QPA_PLATFORM as none.
    if (!session.qpaPlatform.empty() || namesPlatform(argc, argv))
        return {};
    if (session.windows)
        return "windows:fontengine=freetype";
    if (asksForAnAnswer(argc, argv))
        return "offscreen";
    // No display at all (a console, ssh without X forwarding): Qt would end
    // the program at once, and a refused option would never be heard.
    if (session.display.empty() && session.waylandDisplay.empty() && session.sessionType != "wayland")
        return "offscreen";
    // Offscreen last: where the display named does not answer (ssh whose X
    // forwarding has gone), Qt falls back to it instead of ending the
    // program, which then answers its command line all the same.
    const bool wayland = !session.waylandDisplay.empty() || session.sessionType == "wayland";
    if (wayland && !session.display.empty())
        return "xcb;wayland;offscreen";
    if (!wayland)
        return "xcb;offscreen";
    return {};
}

std::string choosePlatform(int argc, const char *const *argv)
{
    const std::string platform = preferredPlatform(sessionFromEnvironment(), argc, argv);
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", platform.c_str());
    return platform;
}

} // namespace kestrune
