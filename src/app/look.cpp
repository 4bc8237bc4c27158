#include "app/look.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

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

// Mixes two colours: t = 0 is from, 1 is to.
QColor mix(const QColor &from, const QColor &to, float t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

// From the colour towards another, the first (in twentieths of the way)
// that stands 3:1 from every colour given, with a little to spare; the
// other itself if none does.
QColor firstStandingOut(const QColor &from, const QColor &towards, std::initializer_list<QColor> against)
{
    for (int step = 0; step <= 20; ++step) {
        const QColor mixed = mix(from, towards, float(step) / 20);
        if (std::all_of(against.begin(), against.end(), [&](const QColor &c) { return contrast(mixed, c) >= 3.2; }))
            return mixed;
    }
    return towards;
}

// Fusion outlines fields, boxes and buttons in the window's colour made 40%
// darker: about 2:1 against a light window and hardly different from a dark
// one, where a low-vision user needs 3:1 to tell a control's edge. This
// style follows whatever palette the desktop gives and draws those edges
// again in Fusion's own shape, in the colour between the window's and its
// text's that first stands 3:1 from the window.
//
// The focused field, box or button has a ring of its own in place of
// Fusion's faint signs of the focus: 2 pixels wide over its edge, in the
// highlight colour moved towards black on a light window (white on a dark
// one) until it stands 3:1 from the window and from the control's face,
// which lie beside it, and from the edge and the face, which it covers
// while the control has no focus. So the focus is seen at a glance, and
// the ring's every pixel changes by 3:1 when the focus comes or goes.
class EdgeStyle : public QProxyStyle
{
public:
    EdgeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const bool box = element == PE_Frame && qobject_cast<const QAbstractScrollArea *>(widget);
        const bool edged = element == PE_FrameLineEdit || element == PE_PanelButtonCommand || box;
        if (element == PE_FrameFocusRect && (qobject_cast<const QAbstractButton *>(widget)
                                             || qobject_cast<const QLineEdit *>(widget) || box))
            return; // the ring shows the focus
        if (!edged) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // Fusion draws the control as if it had no focus; the ring comes on top.
        std::unique_ptr<QStyleOption> unfocused(clone(option));
        unfocused->state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, unfocused.get(), painter, widget);
        drawEdge(option, painter, widget);
    }

private:
    static std::unique_ptr<QStyleOption> clone(const QStyleOption *option)
    {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
            return std::make_unique<QStyleOptionButton>(*button);
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
            return std::make_unique<QStyleOptionFrame>(*frame);
        return std::make_unique<QStyleOption>(*option);
    }

    // The colour of an edge without the focus.
    static QColor edgeColour(const QPalette &palette)
    {
        return firstStandingOut(palette.color(QPalette::Window), palette.color(QPalette::WindowText),
                                {palette.color(QPalette::Window)});
    }

    static QColor ringColour(const QPalette &palette)
    {
        const QColor window = palette.color(QPalette::Window);
        const QColor far = luminance(window) > luminance(palette.color(QPalette::WindowText)) ? Qt::black : Qt::white;
        return firstStandingOut(palette.color(QPalette::Highlight), far,
                                {window, edgeColour(palette), palette.color(QPalette::Base), palette.color(QPalette::Button)});
    }

    static void drawEdge(const QStyleOption *option, QPainter *painter, const QWidget *widget)
    {
        const bool focused = option->state & State_HasFocus;
        const double width = focused ? 2 : 1;
        QRectF area(option->rect);
        if (focused && widget && widget->parentWidget()) {
            // The ring goes round the part of the control its window shows:
            // the main menu's last row of buttons runs a pixel past the
            // window's foot.
            const QRect shown(widget->mapFromParent(QPoint(0, 0)), widget->parentWidget()->size());
            area &= QRectF(shown.translated(option->rect.topLeft()));
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(focused ? ringColour(option->palette) : edgeColour(option->palette), width));
        painter->setBrush(Qt::NoBrush);
        const double in = width / 2;
        painter->drawRoundedRect(area.adjusted(in, in, -in, -in), 2, 2);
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
