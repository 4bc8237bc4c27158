// The platform start-up asks Qt for, from the session's environment and the
// command line: through XWayland where a Wayland session has it, offscreen
// as the last resort where a display is named (it may not answer), FreeType
// fonts on Windows, Qt's own choice on native Wayland alone, and never over
// a platform the user named.

#include <QTest>

#include <vector>

#include "app/platform.h"
#include "base/desktop.h"

using kestrune::preferredPlatform;
using kestrune::Session;

Q_DECLARE_METATYPE(Session)

namespace {

// What start-up reads; set for one test and put back as it was.
const char *const sessionVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"};

class SessionEnvironment
{
public:
    // Each "NAME=value" set, every other variable start-up reads unset.
    explicit SessionEnvironment(const QStringList &settings)
    {
        for (const char *name : sessionVariables) {
            saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        for (const QString &setting : settings) {
            const qsizetype eq = setting.indexOf(QLatin1Char('='));
            qputenv(setting.left(eq).toLatin1().constData(), setting.mid(eq + 1).toLocal8Bit());
        }
    }
    ~SessionEnvironment()
    {
        for (const Saved &s : std::as_const(saved)) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> saved;
};

} // namespace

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
        QTest::newRow("X11 session") << Session{"", "", ":0", "x11"} << QStringList{} << "xcb;offscreen";
        QTest::newRow("DISPLAY alone, no session type") << Session{"", "", "localhost:10.0", ""} << QStringList{} << "xcb;offscreen";
        QTest::newRow("Wayland with XWayland") << xwayland << QStringList{} << "xcb;wayland;offscreen";
        QTest::newRow("Wayland display and DISPLAY, no session type")
            << Session{"", "wayland-1", ":1", ""} << QStringList{} << "xcb;wayland;offscreen";
        QTest::newRow("Wayland session type and DISPLAY, no Wayland display")
            << Session{"", "", ":0", "wayland"} << QStringList{} << "xcb;wayland;offscreen";
        QTest::newRow("Wayland without XWayland") << Session{"", "wayland-0", "", "wayland"} << QStringList{} << "";
        QTest::newRow("no display at all") << Session{} << QStringList{} << "offscreen";
        QTest::newRow("no display, X11 session type") << Session{"", "", "", "x11"} << QStringList{"-style", "Fusion"} << "offscreen";
        QTest::newRow("Wayland session type alone (Qt finds wayland-0)") << Session{"", "", "", "wayland"} << QStringList{} << "";

        // What the user names wins; Qt takes an empty QT_QPA_PLATFORM as none.
        QTest::newRow("QT_QPA_PLATFORM=wayland") << Session{"wayland", "wayland-0", ":0", "wayland"} << QStringList{} << "";
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << Session{"offscreen", "wayland-0", ":0", "wayland"} << QStringList{} << "";
        QTest::newRow("QT_QPA_PLATFORM empty") << Session{"", "wayland-0", ":0", "wayland"} << QStringList{} << "xcb;wayland;offscreen";
        QTest::newRow("-platform wayland") << xwayland << QStringList{"-platform", "wayland"} << "";
        QTest::newRow("--platform xcb after other arguments")
            << xwayland << QStringList{"-style", "Fusion", "--platform", "xcb"} << "";
        QTest::newRow("-platform with nothing after it") << xwayland << QStringList{"-platform"} << "xcb;wayland;offscreen";
        QTest::newRow("-platformpluginpath names no platform")
            << xwayland << QStringList{"-platformpluginpath", "/tmp"} << "xcb;wayland;offscreen";

        // An answer alone needs no desktop, unless the user names one.
        QTest::newRow("--version, no display at all") << Session{} << QStringList{"--version"} << "offscreen";
        QTest::newRow("-h on X11") << Session{"", "", ":0", "x11"} << QStringList{"-h"} << "offscreen";
        QTest::newRow("--version on X11") << Session{"", "", ":0", "x11"} << QStringList{"--version"} << "offscreen";
        QTest::newRow("--help-all with XWayland") << xwayland << QStringList{"--help-all"} << "offscreen";
        QTest::newRow("--help with -platform xcb") << Session{} << QStringList{"--help", "-platform", "xcb"} << "";
        QTest::newRow("--help with QT_QPA_PLATFORM=xcb") << Session{"xcb", "", "", ""} << QStringList{"--help"} << "";
        QTest::newRow("--helpful is no answer") << xwayland << QStringList{"--helpful"} << "xcb;wayland;offscreen";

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

    // The same choice as start-up makes it, from the environment it runs in:
    // the platform it leaves in QT_QPA_PLATFORM for Qt.
    void choiceFromTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment"); // the rest unset
        QTest::addColumn<QString>("platform");        // empty: none set
        QTest::newRow("X11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << "xcb;offscreen";
        QTest::newRow("Wayland with XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << "xcb;wayland;offscreen";
        QTest::newRow("Wayland without XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << "";
        QTest::newRow("Wayland session type and DISPLAY, no Wayland display")
            << QStringList{"DISPLAY=:1", "XDG_SESSION_TYPE=wayland"} << "xcb;wayland;offscreen";
        QTest::newRow("nothing set") << QStringList{} << "offscreen";
        QTest::newRow("QT_QPA_PLATFORM named")
            << QStringList{"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << "offscreen";
    }
    void choiceFromTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, platform);
#ifdef Q_OS_WIN
        // A Windows desktop has neither session: its own platform unless named.
        if (!environment.filter(QStringLiteral("QT_QPA_PLATFORM=")).size())
            platform = QStringLiteral("windows:fontengine=freetype");
#endif
        const SessionEnvironment session(environment);
        const char *const argv[] = {"kestrune", nullptr};
        kestrune::choosePlatform(1, argv);
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), platform);
    }

    // Qt names its native Wayland platform "wayland" and its variants after it.
    void nativeWaylandByName_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("native");
        QTest::newRow("wayland") << "wayland" << true;
        QTest::newRow("wayland-egl") << "wayland-egl" << true;
        QTest::newRow("wayland-brcm") << "wayland-brcm" << true;
        QTest::newRow("wayland-xcomposite-egl") << "wayland-xcomposite-egl" << true;
        QTest::newRow("xcb, also through XWayland") << "xcb" << false;
        QTest::newRow("offscreen") << "offscreen" << false;
        QTest::newRow("windows") << "windows" << false;
    }
    void nativeWaylandByName()
    {
        QFETCH(QString, platform);
        QFETCH(bool, native);
        QCOMPARE(kestrune::isNativeWayland(platform.toStdString()), native);
    }
};

QTEST_APPLESS_MAIN(Platform)
#include "tst_platform.moc"
