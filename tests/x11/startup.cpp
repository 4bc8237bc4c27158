// The built program started as a user starts it shows the same look as the
// tests' windows: its main menu, read from outside the program (the X
// server's pixels of its window and its window's icon property), against
// the main menu the tests' harness builds, which applies the program's look
// (style, font, edges) itself. A start-up that skips any of it draws other
// pixels. Run by run.sh on a private Xvfb under openbox.
//
//   startup PROGRAM

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>

#include "support/expected.h"
#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window of this title, once the X server has one mapped; 0 if none
// comes within 15 s.
WId windowTitled(const QString &title)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^%1$").arg(QRegularExpression::escape(title))})
                                  .trimmed();
        if (!found.isEmpty())
            return WId(found.split(QLatin1Char('\n')).first().toULongLong());
        QTest::qWait(50);
    }
    return 0;
}

// The window's pixels, once two grabs 200 ms apart are the same.
QImage settled(const std::function<QImage()> &grab)
{
    QImage last = grab();
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(200);
        const QImage now = grab();
        if (now == last && !now.isNull())
            return now;
        last = now;
    }
    return last;
}

int fail(const QString &why)
{
    std::fprintf(stderr, "FAIL startup: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    if (argc < 2)
        return fail(QStringLiteral("usage: startup PROGRAM"));
    const QString title = expected::windowCaption(WindowId::MainMenu);

    // The program as a user starts it: no arguments, its own environment.
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), {});
    if (!program.waitForStarted())
        return fail(QStringLiteral("%1 did not start").arg(QString::fromLocal8Bit(argv[1])));
    const WId started = windowTitled(title);
    if (!started) {
        program.kill();
        return fail(QStringLiteral("no window \"%1\" appeared").arg(title));
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage real = settled([&] { return screen->grabWindow(started).toImage(); });
    const QString icon = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(started), QStringLiteral("_NET_WM_ICON")});
    program.kill();
    program.waitForFinished();

    // The tests' main menu, in the harness, the only window on the screen.
    Harness app;
    app.start();
    QWidget *menu = app.window(WindowId::MainMenu);
    menu->activateWindow();
    if (!QTest::qWaitForWindowActive(menu, 5000))
        std::fprintf(stderr, "startup: the tests' main menu did not become active\n");
    const QImage tests = settled([&] { return screen->grabWindow(menu->winId()).toImage(); });

    int status = 0;
    if (real.size() != tests.size()) {
        status = fail(QStringLiteral("the program's main menu is %1 x %2 px, the tests' %3 x %4 px")
                          .arg(real.width()).arg(real.height()).arg(tests.width()).arg(tests.height()));
    } else {
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < real.height(); ++y)
            for (int x = 0; x < real.width(); ++x)
                if (real.pixel(x, y) != tests.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        if (differing)
            status = fail(QStringLiteral("the program's main menu differs from the tests' in %1 of its %2 pixels, first at "
                                         "%3, %4 (%5 against %6): the start-up does not give it the program's look "
                                         "(src/main.cpp, applyLook in src/app/look.cpp)")
                              .arg(differing).arg(real.width() * real.height()).arg(first.x()).arg(first.y())
                              .arg(QColor(real.pixel(first)).name(), QColor(tests.pixel(first)).name()));
    }
    // The window's icon as the desktop reads it: the program's three sizes.
    for (const char *size : {"16 x 16", "32 x 32", "48 x 48"})
        if (!icon.contains(QStringLiteral("Icon (%1)").arg(QLatin1String(size))))
            status = fail(QStringLiteral("the program's window has no %1 icon (_NET_WM_ICON: %2)")
                              .arg(QLatin1String(size), icon.left(120).trimmed()));
    if (status == 0)
        std::printf("startup: the program's main menu, %d x %d px, is the tests' pixel for pixel, with its icon\n",
                    real.width(), real.height());
    return status;
}
