// A picture of every window as the program draws it, one PNG a window, for
// holding two builds of Qt for Windows against each other: the same program
// run beside the other build's DLLs must draw the same pixels (the fonts,
// the frames, the About picture). tools/windows/compare-qt.sh runs it under
// Wine at 96 and at 144 dpi.
//
//   kestrune_grabs DIR      exit 0, or 1 with the window it could not draw

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <cstdio>

#include "support/harness.h"

using namespace kestrune;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kestrune_grabs DIR\n");
        return 2;
    }
    const QDir dir(app.arguments().at(1));
    for (const WindowIdentity &w : windowTable) {
        test::Harness harness;
        QWidget *window = harness.open(w.id);
        const QString file = dir.filePath(QString::fromLatin1(w.name.data(), qsizetype(w.name.size())) + QStringLiteral(".png"));
        if (!QTest::qWaitForWindowExposed(window) || !window->grab().save(file)) {
            std::fprintf(stderr, "kestrune_grabs: could not draw %s into %s\n", w.name.data(), qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
