/*
 * Repaints a focused control's frame on a surface that may have its own coordinate origin.
 */
#include "widgets/focusring.h"

#include <QPainter>
#include <QWidget>

namespace kestrune {

void drawFrameOnTop(QWidget *control, QWidget *surface, QStyle::PrimitiveElement element, QStyleOptionFrame frame)
{
    if (!control->hasFocus())
        return;
    QPainter painter(surface);
    // Moves the frame into the surface's coordinates: for a surface at (2, 2) in the control it
    // shifts by (-2, -2).
    frame.rect.translate(-surface->mapTo(control, QPoint(0, 0)));
    control->style()->drawPrimitive(element, &frame, &painter, control);
}

} // namespace kestrune
