#include "widgets/focusring.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtMath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>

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

// The controls that have an edge of this style's and a ring when focused.
bool ringed(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QPushButton *>(widget);
}

void drawEdge(const QStyleOption *option, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(edgeColour(option->palette), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

// A rectangle's sides on whole device pixels: outwards (grow) or inwards.
struct Sides {
    int left, top, right, bottom; // right and bottom past the last pixel
};

Sides snapped(const QRectF &r, bool grow)
{
    const double e = 1e-6; // what the scaling leaves of an exact pixel
    if (grow)
        return {qFloor(r.left() + e), qFloor(r.top() + e), qCeil(r.right() - e), qCeil(r.bottom() - e)};
    return {qCeil(r.left() - e), qCeil(r.top() - e), qFloor(r.right() + e), qFloor(r.bottom() + e)};
}

// What a control draws inside its edge that the ring must leave alone: a
// button's caption, centred in the room the style gives it (the caption
// check's rectangle); nothing for a field or a box, whose text keeps to a
// margin of its own inside the ring.
std::optional<QRect> captionRect(const QWidget *control)
{
    const auto *button = qobject_cast<const QPushButton *>(control);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    const QSize needed(std::max(metrics.horizontalAdvance(option.text), metrics.boundingRect(option.text).width()),
                       metrics.height());
    return QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, needed, room);
}

// The ring round the frame's control, painted on the frame (which lies over
// the control and a few pixels round it), in device pixels: 2 pixels of the
// unscaled window wide, 2 device pixels at least. It lies on the control's
// outermost pixels, over its edge; where a caption comes closer to the
// edge than that, the side moves outwards until it clears the caption, but
// never past the window's own side.
void drawRing(const QFocusFrame *frame, QPainter *painter)
{
    const QWidget *control = frame->widget();
    const QWidget *area = frame->parentWidget();
    if (!control || !area)
        return;
    const QPoint origin = control->mapTo(area, QPoint(0, 0)) - frame->pos();
    const QRect own(origin, control->size());
    const QRect shown = area->rect().translated(-frame->pos());

    const QTransform toDevice = painter->deviceTransform();
    if (toDevice.type() > QTransform::TxScale)
        return; // turned or sheared: no such painter draws a window
    const int width = std::max(2, qRound(2 * toDevice.m11()));
    const Sides edge = snapped(toDevice.mapRect(QRectF(own)), true);
    const std::optional<QRect> caption = captionRect(control);
    const Sides keep = caption ? snapped(toDevice.mapRect(QRectF(caption->translated(origin))), true)
                               : Sides{edge.left + width, edge.top + width, edge.right - width, edge.bottom - width};
    const Sides limit = snapped(toDevice.mapRect(QRectF(shown)), false);
    const Sides outer{std::max(std::min(edge.left, keep.left - width), limit.left),
                      std::max(std::min(edge.top, keep.top - width), limit.top),
                      std::min(std::max(edge.right, keep.right + width), limit.right),
                      std::min(std::max(edge.bottom, keep.bottom + width), limit.bottom)};
    if (outer.right - outer.left <= 2 * width || outer.bottom - outer.top <= 2 * width)
        return;

    painter->save();
    // From here on, one unit is one device pixel.
    painter->setWorldTransform(toDevice.inverted() * painter->worldTransform());
    // A pen as wide as the ring down the middle of its sides, so they lie on
    // whole pixels; only the rounded corners are smoothed.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(ringColour(control->palette()), width));
    painter->setBrush(Qt::NoBrush);
    const double in = width / 2.0;
    painter->drawRoundedRect(QRectF(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top)
                                 .adjusted(in, in, -in, -in),
                             width, width);
    painter->restore();
}

} // namespace

EdgeStyle::EdgeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void EdgeStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    connect(application, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

// The ring goes with the focus, and away with it when the focus leaves the
// window or goes to a control that has no ring.
void EdgeStyle::focusMoved(QWidget *now)
{
    if (!now || !ringed(now) || now->isWindow() || now->style() != this) {
        if (ring)
            ring->setWidget(nullptr);
        return;
    }
    if (!ring) {
        ring = new QFocusFrame(now);
        ring->setObjectName(QStringLiteral("focusRing"));
    }
    ring->setWidget(now);
    ring->update();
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
    drawEdge(option, painter);
}

void EdgeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (element == CE_FocusFrame) {
        if (const auto *frame = qobject_cast<const QFocusFrame *>(widget))
            drawRing(frame, painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int EdgeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Room round the control for the ring's outer side at any scale.
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        return 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int EdgeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // Over every control of the window, so a neighbour never hides it; and
    // no mask, as the ring lies partly within the control.
    if (hint == SH_FocusFrame_AboveWidget)
        return 1;
    if (hint == SH_FocusFrame_Mask)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace kestrune
