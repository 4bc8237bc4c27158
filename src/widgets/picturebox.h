#pragma once

#include <QFrame>
#include <QPixmap>

namespace kestrune {

// A picture box: a sunken box that shows its picture unscaled from its
// top-left corner, cutting off what does not fit. It takes the focus.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return pix; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pix;
};

} // namespace kestrune
