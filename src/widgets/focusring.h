#pragma once

#include <QPointer>
#include <QProxyStyle>

class QFocusFrame;
class QWidget;

namespace kestrune {

// Fusion outlines fields, boxes and buttons in the window's colour made 40%
// darker: about 2:1 against a light window and hardly different from a dark
// one, where a low-vision user needs 3:1 to tell a control's edge. This
// style follows whatever palette the desktop gives and draws those edges
// again in Fusion's own shape, in the colour between the window's and its
// text's that first stands 3:1 from the window.
//
// The focused field, box or button has a ring of its own in place of
// Fusion's faint signs of the focus, in the highlight colour moved towards
// black on a light window (white on a dark one) until it stands 3:1 from
// the window and from the control's face, which lie beside it, and from the
// edge and the face, which it covers while the control has no focus. So the
// focus is seen at a glance, and the ring's every pixel changes by 3:1 when
// the focus comes or goes.
//
// The ring is a QFocusFrame, a sibling laid over the control (Qt leaves it
// out of what screen readers see), so it is drawn after the control, over
// a field's or a box's text area, and may reach past the control's own
// rectangle. It lies on the control's outermost pixels, on whole device
// pixels at every scale; where a caption comes closer to the edge than the
// ring is wide, as "Make Advanced" does on the Advanced window's narrow
// buttons (71 of 73 pixels), the ring moves outwards to clear it.
class EdgeStyle : public QProxyStyle
{
public:
    EdgeStyle();

    void polish(QApplication *application) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;

private:
    void focusMoved(QWidget *now);

    QPointer<QFocusFrame> ring;
};

} // namespace kestrune
