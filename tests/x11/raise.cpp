// A window asked for again while it is open comes to the front, as the X
// server stacks it: the offscreen platform has no stacking order to show.
// Run by run.sh on a private Xvfb, once bare and once under openbox; the
// order is read as the desktop reads it, with xprop and xwininfo.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The program's top-level windows, bottom to top, by object name. A window
// manager keeps _NET_CLIENT_LIST_STACKING on the root window, bottom to
// top; a bare X server's root window lists its children top to bottom.
QStringList stacking(const QList<QWidget *> &windows)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    const QString managed = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QStringList ids;
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    if (managed.contains(QLatin1Char('#'))) {
        for (const QRegularExpressionMatch &m : id.globalMatch(managed.mid(managed.indexOf(QLatin1Char('#')))))
            ids << m.captured(0);
    } else {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        xwininfo.waitForFinished();
        for (const QString &line : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s+(0x[0-9a-f]+) ")).match(line); m.hasMatch())
                ids.prepend(m.captured(1));
    }
    QStringList names;
    for (const QString &x : std::as_const(ids))
        for (QWidget *w : windows)
            if (w->isVisible() && x.toULongLong(nullptr, 16) == w->winId())
                names << w->objectName();
    return names;
}

// The stacking order once it is what the test waits for and stays so for
// three reads 50 ms apart, or whatever it is after 15 s. A window manager may
// restack a window more than once on its way to the front (a raise, then the
// activation that follows it), so one read that matches is not enough.
QStringList settledAt(const QList<QWidget *> &windows, const QStringList &want)
{
    QStringList now;
    QElapsedTimer waited;
    waited.start();
    for (int same = 0; same < 3 && waited.elapsed() < 15000;) {
        now = stacking(windows);
        same = now == want ? same + 1 : 0;
        if (same < 3)
            QTest::qWait(50);
    }
    return now;
}

// Whether a window manager runs.
bool managed()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished();
    return xprop.readAllStandardOutput().contains('#');
}

} // namespace

class Raise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on an X server (tests/x11/run.sh)");
    }

    // The window, and the one it was opened from, which the user then brings
    // over it before asking for the window again.
    void aWindowAskedForAgainComesToTheFront_data()
    {
        rowPerWindowOpenedBeside();
    }
    void aWindowAskedForAgainComesToTheFront()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = app.open(id);
        QWidget *opener = app.window(Harness::way(id).from);
        const QList<QWidget *> both{window, opener};
        const QStringList windowOnTop{opener->objectName(), window->objectName()};
        const QStringList openerOnTop{window->objectName(), opener->objectName()};
        QCOMPARE(settledAt(both, windowOnTop), windowOnTop);
        // Over the opener, as the user may drag it: openbox raises a window
        // only over the windows it overlaps.
        const QPoint over = opener->pos() + QPoint(20, 20);
        window->move(over);
        QTRY_COMPARE_WITH_TIMEOUT(window->pos(), over, 15000);

        // The user brings the opener to the front: with a window manager as
        // a click on its taskbar entry does, on a bare server by raising it.
        if (managed())
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(opener->winId())});
        else
            opener->raise();
        QCOMPARE(settledAt(both, openerOnTop), openerOnTop);

        QCOMPARE(app.open(id), window);
        QCOMPARE(settledAt(both, windowOnTop), windowOnTop);
    }
};

QTEST_MAIN(Raise)
#include "raise.moc"
