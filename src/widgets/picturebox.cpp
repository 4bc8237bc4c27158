#include "widgets/picturebox.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace kestrune {

namespace {

// A screen reader is told the picture box is a picture: Qt gives a QFrame
// the role of a border, which Orca reads as "frame" and UI Automation has
// no control type for. Its name and the rest stay Qt's own.
QAccessibleInterface *pictureInterface(const QString &, QObject *object)
{
    auto *box = qobject_cast<PictureBox *>(object);
    return box ? new QAccessibleWidget(box, QAccessible::Graphic) : nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    static const bool roleKnown = [] {
        QAccessible::installFactory(pictureInterface);
        return true;
    }();
    Q_UNUSED(roleKnown);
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
