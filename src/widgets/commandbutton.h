#pragma once

#include <QPushButton>

namespace kestrune {

// A command button: Space or Enter presses it while it has the focus. It is
// never a default button, so Enter does nothing anywhere else.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace kestrune
