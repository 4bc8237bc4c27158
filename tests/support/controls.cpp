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
//   kestrune_controls windows
//       every window's object name, one a line, in the window table's order
//   kestrune_controls route WINDOW
//       the presses that open the window from a freshly started program's
//       main menu, one "WINDOW CONTROL" a line (none for the menu itself)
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
#include <string>

#include "base/strings.h"
#include "support/expected.h"
#include "support/layout.h"
#include "walk/model.h"

using namespace kestrune;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: kestrune_controls caption WINDOW\n"
                         "       kestrune_controls centre WINDOW CONTROL\n"
                         "       kestrune_controls windows\n"
                         "       kestrune_controls route WINDOW\n"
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

// The buttons that lead from the main menu to the window, the fewest there
// are, as the walk's model has every button's effect.
QList<std::pair<WindowId, QString>> route(WindowId to)
{
    QMap<int, QList<std::pair<WindowId, QString>>> reached{{int(WindowId::MainMenu), {}}};
    QList<WindowId> next{WindowId::MainMenu};
    while (!next.isEmpty() && !reached.contains(int(to))) {
        const WindowId from = next.takeFirst();
        for (const walk::Window &w : walk::windows())
            for (const walk::Button &b : w.buttons)
                if (w.id == from && !reached.contains(int(b.target))
                    && (b.effect == walk::Effect::Open || b.effect == walk::Effect::OpenBeside
                        || b.effect == walk::Effect::MakeScript)) {
                    reached.insert(int(b.target), reached.value(int(from)) << std::pair{from, b.name});
                    next << b.target;
                }
    }
    return reached.value(int(to));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        for (const WindowIdentity &w : windowTable)
            std::printf("%s\n", std::string(w.name).c_str());
        return 0;
    }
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
    if (std::strcmp(command, "route") == 0 && argc == 3) {
        for (const auto &[from, button] : route(*id))
            std::printf("%s %s\n", std::string(identity(from).name).c_str(), qPrintable(button));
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
