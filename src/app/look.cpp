#include "app/look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleHints>

#include "app/icon.h"
#include "widgets/focusring.h"
#include "version.h"

namespace kestrune {

void applyLook()
{
    QApplication::setApplicationName(QString::fromLatin1(version::applicationName));
    QApplication::setApplicationVersion(QString::fromLatin1(version::text));
    // The window manager pairs our windows with the installed desktop entry.
    QApplication::setDesktopFileName(QString::fromLatin1(version::appId));
    // The program ends by its own rules, not when the last visible window goes.
    QApplication::setQuitOnLastWindowClosed(false);

    // Light windows, as designed, on a desktop in dark mode too: from Qt 6.8
    // on (Qt for Windows) the windows platform otherwise paints Fusion dark
    // there, where Qt 6.4 kept the light palette.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Light);
#endif
    // One style everywhere, so a button's margins are the same on every
    // desktop, with edges that stand out on every palette.
    QApplication::setStyle(new EdgeStyle);

    // Liberation Sans has Arial's widths. At 10 pixels (7.5 points at 96 dots
    // per inch) the widest captions fit the boxes the layouts leave them:
    // "SUBSECTION=" is 71 of the Items window's 72 pixels. The size is in
    // pixels so that text scales with the twip-based geometry.
#ifdef Q_OS_WIN
    // Windows has no Liberation Sans: the program carries it (cmake/Windows.cmake).
    static const bool fontsLoaded = [] {
        QFontDatabase::addApplicationFont(QStringLiteral(":/kestrune/fonts/LiberationSans-Regular.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/kestrune/fonts/LiberationSans-Bold.ttf"));
        return true;
    }();
    Q_UNUSED(fontsLoaded);
#endif
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
#ifdef Q_OS_WIN
    // FreeType hints only vertically, as with Debian's fontconfig default
    // (hintslight): advances keep the font's own widths. Full hinting, the
    // FreeType engine's default on Windows, widens them as GDI does.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    QApplication::setFont(font);

    // Every window carries the program's icon.
    QApplication::setWindowIcon(programIcon());
}

} // namespace kestrune
