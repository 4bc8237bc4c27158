#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kestrune {

// Tells a screen reader, in passing, what a press did somewhere the focus
// is not: a script box filled by the button that keeps the focus. Nothing
// on screen changes and the focus stays where it is.
//
// Where the platform's accessibility has an announcement of its own (Qt
// 6.8 on Windows: UI Automation's notification), the window sends that.
// Elsewhere (Qt 6.4's AT-SPI bridge, read by Orca) a hidden child of the
// window, taking no room and no focus, whose role is Notification, is
// named by the text and shown for an instant: Orca speaks a notification
// as it starts showing, and nothing else when it stops. Hidden again at
// once, it is never read with the window's controls.
//
// A window that is not yet active holds what it has to say until it is:
// activation makes the screen reader cut off whatever it is saying and
// read the window and its focused control, which would drown the
// announcement, so it comes after them.
class Announcer : public QObject
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *window);

    void announce(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sayNow(const QString &text);

    QWidget *window;
    QWidget *notice = nullptr;
    QString held;
};

} // namespace kestrune
