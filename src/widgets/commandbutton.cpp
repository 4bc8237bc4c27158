#include "widgets/commandbutton.h"

#include <QKeyEvent>

namespace kestrune {

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// Buttons that tile a window overlap by a pixel (the main menu's): the one
// with the focus comes on top of its neighbours, so its focus ring shows
// whole on every side.
void CommandButton::focusInEvent(QFocusEvent *event)
{
    raise();
    QPushButton::focusInEvent(event);
}

} // namespace kestrune
