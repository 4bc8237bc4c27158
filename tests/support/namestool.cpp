// kestrune_names: the scripts' way to name a control as the user sees it
// (support/names.h). It builds every window of the program off screen and
// prints one line per window and one per control a caption names:
//
//   WINDOW <tab> CONTROL <tab> window caption <tab> control caption
//
// with CONTROL and its caption empty on a window's own line:
//   Form2		Armour
//   Form2	Command1	Armour	Make Script
// tools/screenshots.sh looks its clicks up here, then finds the control's
// middle with kestrune_controls.

#include <QApplication>

#include <cstdio>

#include "base/strings.h"
#include "support/harness.h"
#include "support/names.h"

using namespace kestrune;
using namespace kestrune::test;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Harness app;
    const auto line = [](WindowId id, const QString &control, const QString &caption) {
        const QString window = captionName(qstr(identity(id).caption));
        std::printf("%s\t%s\t%s\t%s\n", windowName(id).toUtf8().constData(), control.toUtf8().constData(),
                    window.toUtf8().constData(), caption.toUtf8().constData());
    };
    for (const WindowIdentity &w : windowTable)
        line(w.id, {}, {});
    for (const NamedControl &named : namedControls(app))
        line(named.window, named.control, named.caption);
    return 0;
}
