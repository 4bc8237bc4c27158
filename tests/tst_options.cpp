// The command line, as a shell user meets it: the real program started
// with options, its exit status and its output held byte for byte. Qt's
// own options start it as without any; --help and --version answer and
// end it; anything else is refused with status 2, named on standard error,
// and no window; with no display, the same answers, and status 1 where it
// would open its windows. On Windows the test starts it with its output redirected,
// as a console user does, so the answers come there too.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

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
        QTest::addColumn<bool>("display");     // false: started with none (no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM)
        const QByteArray usage = "Usage: ";
        const QByteArray version = "Kestrune " KESTRUNE_VERSION "\n";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray() << true;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArray() << true;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray() << true;
        QTest::newRow("--version after Qt's -style") << QStringList{"-style", "Fusion", "--version"} << 0 << version << QByteArray() << true;
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QByteArray() << QByteArray("Unknown option 'bogus'") << true;
        QTest::newRow("-bogus") << QStringList{"-bogus"} << 2 << QByteArray() << QByteArray("Unknown option 'bogus'") << true;
        QTest::newRow("--bogus beside --version") << QStringList{"--version", "--bogus"} << 2 << QByteArray()
                                                  << QByteArray("Unknown option 'bogus'") << true;
        QTest::newRow("a file name") << QStringList{"armour.scp"} << 2 << QByteArray() << QByteArray("'armour.scp'") << true;
#ifndef Q_OS_WIN
        // From a shell with no display (a console, ssh), where Qt could start
        // no window: the same answers, and a command line that asks for the
        // windows is told there is none (Qt would abort).
        const QByteArray noDisplay("kestrune: no display to open its windows on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        QTest::newRow("--version, no display") << QStringList{"--version"} << 0 << version << QByteArray() << false;
        QTest::newRow("--help, no display") << QStringList{"--help"} << 0 << usage << QByteArray() << false;
        QTest::newRow("--bogus, no display") << QStringList{"--bogus"} << 2 << QByteArray() << QByteArray("Unknown option 'bogus'")
                                             << false;
        QTest::newRow("a file name, no display") << QStringList{"armour.scp"} << 2 << QByteArray() << QByteArray("'armour.scp'")
                                                 << false;
        QTest::newRow("nothing, no display") << QStringList{} << 1 << QByteArray() << noDisplay << false;
        QTest::newRow("Qt's -style, no display") << QStringList{"-style", "Fusion"} << 1 << QByteArray() << noDisplay << false;
#endif
    }
    void answered()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, error);
        QFETCH(bool, display);
        QProcess kestrune;
        if (!display) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
                environment.remove(QString::fromLatin1(name));
            kestrune.setProcessEnvironment(environment);
        }
        kestrune.start(program(), arguments);
        QVERIFY2(kestrune.waitForStarted(), qPrintable(kestrune.errorString()));
        // An answer ends the program at once; a window would keep it running.
        QVERIFY2(kestrune.waitForFinished(20000), "the program kept running: it opened its window");
        QCOMPARE(kestrune.exitStatus(), QProcess::NormalExit);
        const QByteArray said = lines(kestrune.readAllStandardOutput());
        const QByteArray complained = ownMessages(kestrune.readAllStandardError());
        QCOMPARE(kestrune.exitCode(), status);
        if (out.startsWith("Kestrune "))
            QCOMPARE(said, out);
        else if (out.isEmpty())
            QCOMPARE(said.trimmed(), QByteArray());
        else
            QVERIFY2(said.startsWith(out), said.constData());
        if (error.isEmpty())
            QCOMPARE(complained, QByteArray());
        else
            QVERIFY2(complained.contains(error), complained.constData());
    }

    // The usage lists the program's options and Qt's own.
    void usageListsQtsOptions()
    {
        QProcess kestrune;
        kestrune.start(program(), {QStringLiteral("--help")});
        QVERIFY(kestrune.waitForFinished(20000));
        const QByteArray usage = kestrune.readAllStandardOutput();
        for (const char *option : {"--help", "--version", "platform <platformName", "qwindowgeometry"})
            QVERIFY2(usage.contains(option), option);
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
