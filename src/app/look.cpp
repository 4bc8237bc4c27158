#include "app/look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "app/icon.h"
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

    // One style everywhere, so a button's margins are the same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));

    // Liberation Sans has Arial's widths. At 10 pixels (7.5 points at 96 dots
    // per inch) the widest captions fit the boxes the layouts leave them:
    // "SUBSECTION=" is 71 of the Items window's 72 pixels. The size is in
    // pixels so that text scales with the twip-based geometry.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    QApplication::setFont(font);

    // Every window carries the program's icon.
    QApplication::setWindowIcon(programIcon());
}

} // namespace kestrune
