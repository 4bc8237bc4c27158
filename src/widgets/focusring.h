#pragma once

#include <QStyle>
#include <QStyleOptionFrame>

class QWidget;

namespace kestrune {

// While the control has the focus, draws its frame (the style's element)
// once more on the surface, over what the control drew inside it: the
// style's focus ring lies over the frame's outer pixels, and a field's text
// or a box's text area would otherwise cover its inner one. The frame's
// rectangle is in the control's coordinates; the surface is the control or
// one of its children.
void drawFrameOnTop(QWidget *control, QWidget *surface, QStyle::PrimitiveElement element, QStyleOptionFrame frame);

} // namespace kestrune
