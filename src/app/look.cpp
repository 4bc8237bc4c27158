#include "app/look.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

#include "app/icon.h"
#include "version.h"

namespace kestrune {
namespace {

// Relative luminance and contrast ratio, as WCAG 2.1 defines them.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fusion outlines fields, boxes and buttons in the window's colour made 40%
// darker: about 2:1 against a light window and hardly different from a dark
// one, where a low-vision user needs 3:1 to tell a control's edge. This
// style follows whatever palette the desktop gives and draws those edges
// again in Fusion's own shape, in the colour between the window's and its
// text's that first stands 3:1 from the window; a focused field or button
// keeps the highlight colour, moved towards the text's until it stands 3:1
// from the window too.
class EdgeStyle : public QProxyStyle
{
public:
    EdgeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool box = element == PE_Frame && qobject_cast<const QAbstractScrollArea *>(widget);
        if (element == PE_FrameLineEdit || element == PE_PanelButtonCommand || box)
            drawEdge(option, painter);
    }

private:
    // From the colour towards the window's text, the first that stands out
    // from the window; the text itself if none does.
    static QColor standingOut(const QColor &from, const QPalette &palette)
    {
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        for (int step = 0; step <= 20; ++step) {
            const float t = float(step) / 20;
            const QColor mixed = QColor::fromRgbF(from.redF() + (text.redF() - from.redF()) * t,
                                                  from.greenF() + (text.greenF() - from.greenF()) * t,
                                                  from.blueF() + (text.blueF() - from.blueF()) * t);
            if (contrast(mixed, window) >= 3.2)
                return mixed;
        }
        return text;
    }

    static void drawEdge(const QStyleOption *option, QPainter *painter)
    {
        const QPalette &palette = option->palette;
        const bool focused = option->state & State_HasFocus;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(standingOut(palette.color(focused ? QPalette::Highlight : QPalette::Window), palette));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

} // namespace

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
