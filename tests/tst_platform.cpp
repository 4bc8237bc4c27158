// The platform start-up asks Qt for, from the session's environment and the
// command line: through XWayland where a Wayland session has it, FreeType
// fonts on Windows, Qt's own choice everywhere else, and never over a
// platform the user named.

#include <QTest>

#include <vector>

#include "app/platform.h"

using kestrune::preferredPlatform;
using kestrune::Session;

Q_DECLARE_METATYPE(Session)

class Platform : public QObject
{
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");

        // Session: QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE.
        const Session xwayland{"", "wayland-0", ":0", "wayland"};
        QTest::newRow("X11 session") << Session{"", "", ":0", "x11"} << QStringList{} << "";
        QTest::newRow("Wayland with XWayland") << xwayland << QStringList{} << "xcb;wayland";
        QTest::newRow("Wayland display and DISPLAY, no session type")
            << Session{"", "wayland-1", ":1", ""} << QStringList{} << "xcb;wayland";
        QTest::newRow("Wayland session type and DISPLAY, no Wayland display")
            << Session{"", "", ":0", "wayland"} << QStringList{} << "xcb;wayland";
        QTest::newRow("Wayland without XWayland") << Session{"", "wayland-0", "", "wayland"} << QStringList{} << "";
        QTest::newRow("no display at all") << Session{} << QStringList{} << "";

        // What the user names wins; Qt takes an empty QT_QPA_PLATFORM as none.
        QTest::newRow("QT_QPA_PLATFORM=wayland") << Session{"wayland", "wayland-0", ":0", "wayland"} << QStringList{} << "";
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << Session{"offscreen", "wayland-0", ":0", "wayland"} << QStringList{} << "";
        QTest::newRow("QT_QPA_PLATFORM empty") << Session{"", "wayland-0", ":0", "wayland"} << QStringList{} << "xcb;wayland";
        QTest::newRow("-platform wayland") << xwayland << QStringList{"-platform", "wayland"} << "";
        QTest::newRow("--platform xcb after other arguments")
            << xwayland << QStringList{"-style", "Fusion", "--platform", "xcb"} << "";
        QTest::newRow("-platform with nothing after it") << xwayland << QStringList{"-platform"} << "xcb;wayland";
        QTest::newRow("-platformpluginpath names no platform")
            << xwayland << QStringList{"-platformpluginpath", "/tmp"} << "xcb;wayland";

        // Windows: its own platform with FreeType fonts, unless named.
        Session windows;
        windows.windows = true;
        QTest::newRow("Windows") << windows << QStringList{} << "windows:fontengine=freetype";
        Session windowsNamed = windows;
        windowsNamed.qpaPlatform = "windows";
        QTest::newRow("Windows, QT_QPA_PLATFORM=windows") << windowsNamed << QStringList{} << "";
        QTest::newRow("Windows, -platform offscreen") << windows << QStringList{"-platform", "offscreen"} << "";
    }

    void choice()
    {
        QFETCH(Session, session);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);

        std::vector<QByteArray> bytes{"kestrune"};
        for (const QString &argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        argv.push_back(nullptr);

        QCOMPARE(QString::fromStdString(preferredPlatform(session, int(bytes.size()), argv.data())), expected);
    }
};

QTEST_APPLESS_MAIN(Platform)
#include "tst_platform.moc"
