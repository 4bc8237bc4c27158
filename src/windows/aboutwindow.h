#pragma once

#include "shell/registry.h"

class QFrame;
class QLabel;

namespace kestrune {

// The About window ("Info"): a fixed dialog with no title-bar controls,
// centred on the screen. Any key that types a character, or a click on its
// frame or on "Click to Close", discards it.
class AboutWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit AboutWindow(WindowRegistry &owner);

protected:
    // Sees every key press and click before the control under it does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The two controls a click closes the window on.
    QFrame *frame;
    QLabel *closeLabel;
};

} // namespace kestrune
