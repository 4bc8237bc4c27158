// The command line, as a shell user meets it: the real program started
// with options, its exit status and its output held byte for byte. Qt's
// own options start it as without any; --help and --version answer and
// end it; anything else is refused with status 2, named on standard error,
// and no window; with no display, or one that does not answer, the same
// answers, and status 1 where it would open its windows. On Windows the test
// starts it with its output redirected, as a console user does, so the
// answers come there too.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

// Where the program is started: in the test's own session, with no display
// at all (a console, ssh without X forwarding), with DISPLAY naming an X
// server that does not answer (ssh whose forwarding has gone), or in a
// Wayland session whose compositor and XWayland are both gone.
enum class DisplayState { Here, None, Gone, WaylandGone };

// A Wayland socket name that nothing serves.
const char *const goneWayland = "kestrune-gone-wayland";

// An X display number nothing answers on: no lock file, no socket in the
// file system or the abstract namespace.
QString goneDisplay()
{
    QFile table(QStringLiteral("/proc/net/unix"));
    const QByteArray sockets = table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
    for (int n = 97; n < 200; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (!QFile::exists(socket) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !sockets.contains((socket + u'\n').toLatin1()))
            return QStringLiteral(":%1").arg(n);
    }
    return {};
}

QString program()
{
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../kestrune");
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return path;
}

// The program's output, lines ended by LF.
QByteArray lines(QByteArray text)
{
    return text.replace("\r\n", "\n");
}

// What the program itself said on standard error: the lines of its own
// messages, which start with its name. Qt and Wine may log there too.
QByteArray ownMessages(const QByteArray &error)
{
    QList<QByteArray> own;
    for (const QByteArray &line : lines(error).split('\n'))
        if (line.startsWith("kestrune: ") || line.startsWith("Try 'kestrune"))
            own << line;
    return own.join('\n');
}

} // namespace

Q_DECLARE_METATYPE(DisplayState)

class Options : public QObject
{
    Q_OBJECT
private slots:
    void answered_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out"); // standard output holds it (or is empty when this is)
        QTest::addColumn<QByteArray>("error"); // the program's message holds it (or there is none when this is empty)
        QTest::addColumn<DisplayState>("display");
        const QByteArray usage = "Usage: ";
        const QByteArray version = "Kestrune " KESTRUNE_VERSION "\n";
        const QByteArray unknown("Unknown option 'bogus'");
        // Several arguments: the first is named, as a shell user reads the
        // command line.
        const QStringList several{"one", "two", "three"};
        const QByteArray first("kestrune: takes no arguments: 'one'");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray() << DisplayState::Here;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArray() << DisplayState::Here;
        QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << usage << QByteArray() << DisplayState::Here;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray() << DisplayState::Here;
        QTest::newRow("--version after Qt's -style") << QStringList{"-style", "Fusion", "--version"} << 0 << version << QByteArray()
                                                     << DisplayState::Here;
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QByteArray() << unknown << DisplayState::Here;
        QTest::newRow("-bogus") << QStringList{"-bogus"} << 2 << QByteArray() << unknown << DisplayState::Here;
        QTest::newRow("--bogus beside --version") << QStringList{"--version", "--bogus"} << 2 << QByteArray() << unknown
                                                  << DisplayState::Here;
        QTest::newRow("a file name") << QStringList{"armour.scp"} << 2 << QByteArray() << QByteArray("'armour.scp'") << DisplayState::Here;
        QTest::newRow("several arguments") << several << 2 << QByteArray() << first << DisplayState::Here;
#ifndef Q_OS_WIN
        // From a shell with no display (a console, ssh), where Qt could start
        // no window: the same answers, and a command line that asks for the
        // windows is told there is none (Qt would abort).
        const QByteArray noDisplay("kestrune: no display to open its windows on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        QTest::newRow("--version, no display") << QStringList{"--version"} << 0 << version << QByteArray() << DisplayState::None;
        QTest::newRow("--help, no display") << QStringList{"--help"} << 0 << usage << QByteArray() << DisplayState::None;
        QTest::newRow("--bogus, no display") << QStringList{"--bogus"} << 2 << QByteArray() << unknown << DisplayState::None;
        QTest::newRow("a file name, no display") << QStringList{"armour.scp"} << 2 << QByteArray() << QByteArray("'armour.scp'")
                                                 << DisplayState::None;
        QTest::newRow("nothing, no display") << QStringList{} << 1 << QByteArray() << noDisplay << DisplayState::None;
        QTest::newRow("Qt's -style, no display") << QStringList{"-style", "Fusion"} << 1 << QByteArray() << noDisplay << DisplayState::None;
        // DISPLAY names an X server that no longer answers (ssh whose
        // forwarding has gone): the answers come without reaching for it,
        // and the windows are refused by name, where Qt would abort.
        const QByteArray gone = "kestrune: no display to open its windows on (DISPLAY=" + goneDisplay().toLatin1() + " does not answer)";
        QTest::newRow("--version, display gone") << QStringList{"--version"} << 0 << version << QByteArray() << DisplayState::Gone;
        QTest::newRow("--help, display gone") << QStringList{"--help"} << 0 << usage << QByteArray() << DisplayState::Gone;
        QTest::newRow("--help-all, display gone") << QStringList{"--help-all"} << 0 << usage << QByteArray() << DisplayState::Gone;
        QTest::newRow("several arguments, display gone") << several << 2 << QByteArray() << first << DisplayState::Gone;
        QTest::newRow("nothing, display gone") << QStringList{} << 1 << QByteArray() << gone << DisplayState::Gone;
        const QByteArray bothGone = "kestrune: no display to open its windows on (neither DISPLAY=" + goneDisplay().toLatin1()
                                    + " nor WAYLAND_DISPLAY=" + goneWayland + " answers)";
        QTest::newRow("nothing, Wayland session gone") << QStringList{} << 1 << QByteArray() << bothGone << DisplayState::WaylandGone;
#endif
    }
    void answered()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, error);
        QFETCH(DisplayState, display);
        QProcess kestrune;
        if (display != DisplayState::Here) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
                environment.remove(QString::fromLatin1(name));
            if (display == DisplayState::Gone || display == DisplayState::WaylandGone) {
                const QString gone = goneDisplay();
                QVERIFY2(!gone.isEmpty(), "every X display number from :97 to :199 is taken here");
                environment.insert(QStringLiteral("DISPLAY"), gone);
            }
            if (display == DisplayState::WaylandGone) {
                environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(goneWayland));
                environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
            }
            kestrune.setProcessEnvironment(environment);
        }
        kestrune.start(program(), arguments);
        QVERIFY2(kestrune.waitForStarted(), qPrintable(kestrune.errorString()));
        // An answer ends the program at once; a window would keep it running.
        QVERIFY2(kestrune.waitForFinished(20000), "the program kept running: it opened its window");
        const QByteArray said = lines(kestrune.readAllStandardOutput());
        const QByteArray stderrText = lines(kestrune.readAllStandardError());
        const QByteArray complained = ownMessages(stderrText);
        QVERIFY2(kestrune.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the program aborted (as Qt does where it cannot reach the display) "
                                           "instead of answering:\n%1")
                                .arg(QString::fromLocal8Bit(stderrText))));
        QVERIFY2(kestrune.exitCode() == status, qPrintable(QStringLiteral("exit status %1 where %2 is due; standard error:\n%3")
                                                                .arg(kestrune.exitCode())
                                                                .arg(status)
                                                                .arg(QString::fromLocal8Bit(stderrText))));
        // The answer needs no display: with one that does not answer, Qt is
        // not even asked to reach it (it would warn that it could not).
        if (display == DisplayState::Gone && status == 0)
            QVERIFY2(!stderrText.contains("could not connect to display"),
                     qPrintable(QStringLiteral("the answer tried the display first:\n%1").arg(QString::fromLocal8Bit(stderrText))));
        if (out.startsWith("Kestrune "))
            QCOMPARE(said, out);
        else if (out.isEmpty())
            QCOMPARE(said.trimmed(), QByteArray());
        else
            QVERIFY2(said.startsWith(out), said.constData());
        if (error.isEmpty())
            QCOMPARE(complained, QByteArray());
        else
            QVERIFY2(complained.contains(error), qPrintable(QStringLiteral("standard error says\n%1\nwhere it should say %2")
                                                                .arg(QString::fromLocal8Bit(complained), QString::fromLocal8Bit(error))));
    }

    // The usage lists the program's options and Qt's own, whichever of the
    // options that ask for it (the man page lists both).
    void usageListsQtsOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << QStringLiteral("--help");
        QTest::newRow("--help-all") << QStringLiteral("--help-all");
    }
    void usageListsQtsOptions()
    {
        QFETCH(QString, option);
        QProcess kestrune;
        kestrune.start(program(), {option});
        QVERIFY2(kestrune.waitForFinished(20000), "the program kept running: it opened its window");
        QCOMPARE(kestrune.exitCode(), 0);
        const QByteArray usage = kestrune.readAllStandardOutput();
        for (const char *listed : {"--help", "--help-all", "--version", "platform <platformName", "qwindowgeometry"})
            QVERIFY2(usage.contains(listed), qPrintable(QStringLiteral("the usage lists no %1:\n%2").arg(QLatin1StringView(listed), QString::fromLocal8Bit(usage))));
    }

    // No option, or Qt's own: the program starts and runs until it is ended.
    void startsAsWithout_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("-platform") << QStringList{"-platform", QGuiApplication::platformName()};
        QTest::newRow("-style") << QStringList{"-style", "Fusion"};
        QTest::newRow("--platform and -reverse") << QStringList{"--platform", QGuiApplication::platformName(), "-reverse"};
    }
    void startsAsWithout()
    {
        QFETCH(QStringList, arguments);
        QProcess kestrune;
        kestrune.start(program(), arguments);
        QVERIFY2(kestrune.waitForStarted(), qPrintable(kestrune.errorString()));
        const bool ended = kestrune.waitForFinished(3000);
        const QByteArray complained = ownMessages(kestrune.readAllStandardError());
        kestrune.kill();
        kestrune.waitForFinished(5000);
        QVERIFY2(!ended, qPrintable(QStringLiteral("it ended with status %1: %2").arg(kestrune.exitCode()).arg(QString::fromLocal8Bit(complained))));
        QCOMPARE(complained, QByteArray());
    }
};

QTEST_MAIN(Options)
#include "tst_options.moc"
