#include "widgets/focusring.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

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
std::unique_ptr<QStyleOption> clone(const QStyleOption *option)
{
    if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
        return std::make_unique<QStyleOptionButton>(*button);
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
        return std::make_unique<QStyleOptionFrame>(*frame);
    return std::make_unique<QStyleOption>(*option);
}

// The colour of an edge without the focus.
QColor edgeColour(const QPalette &palette)
{
    return firstStandingOut(palette.color(QPalette::Window), palette.color(QPalette::WindowText),
                            {palette.color(QPalette::Window)});
}

QColor ringColour(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor far = luminance(window) > luminance(palette.color(QPalette::WindowText)) ? Qt::black : Qt::white;
    return firstStandingOut(palette.color(QPalette::Highlight), far,
                            {window, edgeColour(palette), palette.color(QPalette::Base), palette.color(QPalette::Button)});
}

void drawEdge(const QStyleOption *option, QPainter *painter, const QWidget *widget)
{
    const bool focused = option->state & QStyle::State_HasFocus;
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

} // namespace

EdgeStyle::EdgeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void EdgeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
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


void drawFrameOnTop(QWidget *control, QWidget *surface, QStyle::PrimitiveElement element, QStyleOptionFrame frame)
{
    if (!control->hasFocus())
        return;
    QPainter painter(surface);
    frame.rect.translate(-surface->mapTo(control, QPoint(0, 0)));
    control->style()->drawPrimitive(element, &frame, &painter, control);
}

} // namespace kestrune
