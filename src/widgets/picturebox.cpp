#include "widgets/picturebox.h"

#include <QPainter>

namespace kestrune {

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    pix = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    // Smoothed where the screen scales it (144 dpi), as Qt 6.4 did of itself.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(inside.topLeft(), pix);
}

} // namespace kestrune
