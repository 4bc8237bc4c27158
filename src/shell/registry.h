#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "shell/windowid.h"

namespace kestrune {

class ManagedWindow;

// Owns every top-level window: creates one on its first Show, brings a
// visible one to the front, hides, forgets a window when it is discarded, and
// ends the program. Windows navigate through it; none holds another. It knows
// no window's class: each is made by the factory given for its id.
//
// The end rules: Exit ends at once. A discard that leaves no window ends the
// program; one that leaves windows but none visible shows the main menu
// (afresh if it had gone), unless the window discarded was the main menu
// itself, which ends the program. So the program never runs unseen.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    using Factory = ManagedWindow *(*)(WindowRegistry &);

    WindowRegistry();
    ~WindowRegistry() override;

    void setFactory(WindowId id, Factory factory);
    // What ending does; by default it leaves the application's event loop.
    void setTerminate(std::function<void()> terminate);

    // Makes the window visible, creating it first if it does not exist, and
    // brings it to the front. Null once the program has ended.
    ManagedWindow *show(WindowId id);
    void hide(WindowId id);
    // Shows one window and hides another: the hand-off every Cancel, Make
    // Script and menu button makes. Returns the window shown.
    ManagedWindow *navigate(WindowId from, WindowId to);
    // The one text that crosses windows: navigates from one window to
    // another, then gives the window shown the script, so the text lands
    // in a window already on screen (an item window's Make Script).
    void handOver(WindowId from, WindowId to, const QString &script);

    // The window is gone: forget it, delete it, apply the end rules.
    void discard(WindowId id);
    // Exit: every window closes at once, nothing is asked.
    void end();

    // The window if it exists, else null.
    ManagedWindow *window(WindowId id) const;
    bool hasEnded() const { return ended; }

signals:
    void created(kestrune::WindowId id, QWidget *window);
    void discarded(kestrune::WindowId id);

private:
    QPointer<ManagedWindow> &slot(WindowId id) { return windows[std::size_t(id)]; }

    std::array<QPointer<ManagedWindow>, windowCount> windows;
    std::array<Factory, windowCount> factories{};
    std::function<void()> terminate;
    bool ended = false;
};

// A top-level window that the registry owns, named and captioned from its
// row of the window table; the window sizes itself. Closing it through its title bar discards it.
class ManagedWindow : public QWidget
{
    Q_OBJECT
public:
    ManagedWindow(WindowId id, WindowRegistry &owner, Qt::WindowFlags flags = {});

    WindowId id() const { return windowId; }
    // Takes a script handed over through the registry; a window that
    // receives none ignores it.
    virtual void receiveScript(const QString &script);

protected:
    WindowRegistry &registry() const { return windowRegistry; }
    // From now on Escape, wherever the focus is in the window, closes it as
    // its title-bar close control does (a control that takes Escape for
    // itself keeps it).
    void closeOnEscape() { escapeCloses = true; }
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    WindowId windowId;
    WindowRegistry &windowRegistry;
    bool escapeCloses = false;
};

// The object name a window carries.
QString windowName(WindowId id);

} // namespace kestrune
