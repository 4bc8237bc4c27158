#include "shell/registry.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>

#include "base/strings.h"

namespace kestrune {

QString windowName(WindowId id)
{
    return qstr(identity(id).name);
}

WindowRegistry::WindowRegistry()
    : terminate([] { QCoreApplication::exit(0); })
{
}

WindowRegistry::~WindowRegistry()
{
    // These windows have no parent to delete them. Slots emptied by discard or end are null here,
    // so a window awaiting deleteLater is not deleted twice.
    for (QPointer<ManagedWindow> &w : windows)
        delete w.data();
}

void WindowRegistry::setFactory(WindowId id, Factory factory)
{
    factories[std::size_t(id)] = factory;
}

void WindowRegistry::setTerminate(std::function<void()> t)
{
    terminate = std::move(t);
}

ManagedWindow *WindowRegistry::show(WindowId id)
{
    if (ended)
        return nullptr;
    QPointer<ManagedWindow> &w = slot(id);
    // Must be read before show() below, which makes a hidden window visible.
    const bool wasVisible = w && w->isVisible();
    if (!w) {
        const Factory make = factories[std::size_t(id)];
        Q_ASSERT_X(make, "WindowRegistry::show", "no factory for this window");
        w = make(*this);
        emit created(id, w);
    }
    w->show();
    if (wasVisible)
        w->raise();
    w->activateWindow();
    return w;
}

void WindowRegistry::hide(WindowId id)
{
    if (QWidget *w = window(id))
        w->hide();
}

ManagedWindow *WindowRegistry::navigate(WindowId from, WindowId to)
{
    ManagedWindow *shown = show(to);
    hide(from);
    return shown;
}

void WindowRegistry::handOver(WindowId from, WindowId to, const QString &script)
{
    if (ManagedWindow *shown = navigate(from, to))
        shown->receiveScript(script);
}

void WindowRegistry::discard(WindowId id)
{
    QPointer<ManagedWindow> &w = slot(id);
    if (!w || ended)
        return;
    ManagedWindow *gone = w;
    // Emptied before the signal, so a listener that calls show(id) gets a new window. Deletion is
    // deferred because this window's own closeEvent may still be running.
    w.clear();
    gone->hide();
    gone->deleteLater();
    emit discarded(id);

    bool anyLeft = false;
    bool anyVisible = false;
    for (const QPointer<ManagedWindow> &other : windows) {
        if (other) {
            anyLeft = true;
            anyVisible = anyVisible || other->isVisible();
        }
    }
    // With only a hidden Help left, closing the main menu ends the program; with only a hidden
    // main menu left, closing Help shows the menu.
    if (!anyLeft || (!anyVisible && id == WindowId::MainMenu))
        end();
    else if (!anyVisible)
        show(WindowId::MainMenu);
}

void WindowRegistry::end()
{
    if (ended)
        return;
    // Set before terminate() runs, so a nested end() returns at once and show() creates nothing
    // more.
    ended = true;
    for (QPointer<ManagedWindow> &w : windows) {
        if (w) {
            w->hide();
            w->deleteLater();
            w.clear();
        }
    }
    terminate();
}

ManagedWindow *WindowRegistry::window(WindowId id) const
{
    return windows[std::size_t(id)];
}

namespace {

// What a screen reader is told each window is: a plain QWidget reports
// itself as a "filler", like any panel inside a window. A dialog (the About
// window) is a dialog, every other window a window, which AT-SPI calls a
// frame. Everything else a screen reader reads (name, description, the
// controls inside) stays as Qt's own interface for a widget gives it.
QAccessibleInterface *windowInterface(const QString &, QObject *object)
{
    auto *window = qobject_cast<ManagedWindow *>(object);
    if (!window)
        return nullptr;
    const bool dialog = window->windowType() == Qt::Dialog;
    return new QAccessibleWidget(window, dialog ? QAccessible::Dialog : QAccessible::Window);
}

} // namespace

ManagedWindow::ManagedWindow(WindowId id, WindowRegistry &owner, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , windowId(id)
    , windowRegistry(owner)
{
    static const bool rolesKnown = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(rolesKnown);
    const WindowIdentity &self = identity(id);
    setObjectName(qstr(self.name));
    setWindowTitle(qstr(self.caption));
}

void ManagedWindow::receiveScript(const QString &)
{
}

// A key the focused control leaves comes here: it does not wait for the
// desktop to report the window active, as a shortcut would.
void ManagedWindow::keyPressEvent(QKeyEvent *event)
{
    if (escapeCloses && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

void ManagedWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    windowRegistry.discard(windowId);
}

} // namespace kestrune
