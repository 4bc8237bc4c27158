// kestrune_controls: where the scripts that drive the real program through
// the X server (make screenshots, make windows-test) find its windows and
// controls by name, from the tests' own layouts (support/layout.cpp), so no
// script holds a position or a caption of its own. A layout that moves a
// control moves the scripts' clicks with it, and tst_screen holds the
// program to that layout.
//
//   kestrune_controls caption WINDOW
//       the window's caption, as its title bar shows it ("Kestrune v0.2"
//       for Form1)
//   kestrune_controls centre WINDOW CONTROL
//       "X Y": the middle of the control, in pixels from the top-left
//       corner of the window's client area (xdotool mousemove --window)
//   kestrune_controls script WINDOW VALUE...
//       the script an item window writes when its fields Text1, Text2, ...
//       hold the VALUEs, as the tests expect it (support/expected.cpp):
//       lines joined by CR LF, nothing after the last, no newline added
//
// WINDOW is a window's object name (Form1 to Form10, frmSplash), CONTROL a
// control's (Command1, Text3). An unknown name, or a control whose place
// the layout leaves to the program, is an error: exit status 1, the reason
// on standard error, nothing on standard output.

#include <cstdio>
#include <cstring>
#include <optional>

#include "base/strings.h"
#include "support/expected.h"
#include "support/layout.h"

using namespace kestrune;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: kestrune_controls caption WINDOW\n"
                         "       kestrune_controls centre WINDOW CONTROL\n"
                         "       kestrune_controls script WINDOW VALUE...\n");
    return 2;
}

std::optional<WindowId> windowNamed(const char *name)
{
    for (const WindowIdentity &w : windowTable)
        if (w.name == name)
            return w.id;
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    const char *command = argv[1];
    const std::optional<WindowId> id = windowNamed(argv[2]);
    if (!id) {
        std::fprintf(stderr, "kestrune_controls: no window %s\n", argv[2]);
        return 1;
    }
    if (std::strcmp(command, "caption") == 0 && argc == 3) {
        std::printf("%s\n", qstr(identity(*id).caption).toUtf8().constData());
        return 0;
    }
    if (std::strcmp(command, "centre") == 0 && argc == 4) {
        const expected::Layout *layout = expected::layoutOf(*id);
        if (!layout) {
            std::fprintf(stderr, "kestrune_controls: the tests have no layout of %s\n", argv[2]);
            return 1;
        }
        const std::optional<QPoint> at = expected::centre(*layout, QString::fromLatin1(argv[3]));
        if (!at) {
            std::fprintf(stderr, "kestrune_controls: %s has no control %s with a designed place and size\n",
                         argv[2], argv[3]);
            return 1;
        }
        std::printf("%d %d\n", at->x(), at->y());
        return 0;
    }
    if (std::strcmp(command, "script") == 0) {
        const QStringList lines = expected::itemLines(*id);
        if (lines.isEmpty()) {
            std::fprintf(stderr, "kestrune_controls: %s is not an item window\n", argv[2]);
            return 1;
        }
        const int fields = expected::fieldCount(lines);
        if (argc - 3 != fields) {
            std::fprintf(stderr, "kestrune_controls: %s has %d fields, %d values given\n", argv[2], fields, argc - 3);
            return 1;
        }
        const QByteArray script =
            expected::fillIn(lines, [argv](int n) { return QString::fromUtf8(argv[2 + n]); }).toUtf8();
        std::fwrite(script.constData(), 1, size_t(script.size()), stdout);
        return 0;
    }
    return usage();
}
