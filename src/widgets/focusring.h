#pragma once

#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionFrame>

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
// Fusion's faint signs of the focus: 2 pixels wide over its edge, in the
// highlight colour moved towards black on a light window (white on a dark
// one) until it stands 3:1 from the window and from the control's face,
// which lie beside it, and from the edge and the face, which it covers
// while the control has no focus. So the focus is seen at a glance, and
// the ring's every pixel changes by 3:1 when the focus comes or goes.
class EdgeStyle : public QProxyStyle
{
public:
    EdgeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};

// While the control has the focus, draws its frame (the style's element)
// once more on the surface, over what the control drew inside it: the
// style's focus ring lies over the frame's outer pixels, and a field's text
// or a box's text area would otherwise cover its inner one. The frame's
// rectangle is in the control's coordinates; the surface is the control or
// one of its children.
void drawFrameOnTop(QWidget *control, QWidget *surface, QStyle::PrimitiveElement element, QStyleOptionFrame frame);

} // namespace kestrune
