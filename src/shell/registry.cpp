#include "shell/registry.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "shell/displaywindow.h"

namespace kestrune {

QString windowName(WindowId id)
{
    if (id == WindowId::About)
        return QStringLiteral("frmSplash");
    return QStringLiteral("Form%1").arg(int(id) + 1);
}

WindowRegistry::WindowRegistry()
    : terminate([] { QCoreApplication::exit(0); })
{
}

WindowRegistry::~WindowRegistry()
{
    for (QPointer<QWidget> &w : windows)
        delete w.data();
}

void WindowRegistry::setFactory(WindowId id, Factory factory)
{
    factories[std::size_t(id)] = std::move(factory);
}

void WindowRegistry::setTerminate(std::function<void()> t)
{
    terminate = std::move(t);
}

QWidget *WindowRegistry::show(WindowId id)
{
    if (ended)
        return nullptr;
    QPointer<QWidget> &w = slot(id);
    const bool wasVisible = w && w->isVisible();
    if (!w) {
        const Factory &make = factories[std::size_t(id)];
        Q_ASSERT_X(make, "WindowRegistry::show", "no factory for this window");
        w = make(*this);
        w->setObjectName(windowName(id));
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

void WindowRegistry::navigate(WindowId from, WindowId to)
{
    show(to);
    hide(from);
}

void WindowRegistry::showScript(WindowId from, const QString &text)
{
    auto *display = qobject_cast<DisplayWindow *>(show(WindowId::Display));
    hide(from);
    if (display)
        display->setScript(text);
}

void WindowRegistry::discard(WindowId id)
{
    QPointer<QWidget> &w = slot(id);
    if (!w || ended)
        return;
    QWidget *gone = w;
    w.clear();
    gone->hide();
    gone->deleteLater();
    emit discarded(id);

    bool anyLeft = false;
    bool anyVisible = false;
    for (const QPointer<QWidget> &other : windows) {
        if (other) {
            anyLeft = true;
            anyVisible = anyVisible || other->isVisible();
        }
    }
    if (!anyLeft || (!anyVisible && id == WindowId::MainMenu))
        end();
    else if (!anyVisible)
        show(WindowId::MainMenu);
}

void WindowRegistry::end()
{
    if (ended)
        return;
    ended = true;
    for (QPointer<QWidget> &w : windows) {
        if (w) {
            w->hide();
            w->deleteLater();
            w.clear();
        }
    }
    terminate();
}

QWidget *WindowRegistry::window(WindowId id) const
{
    return windows[std::size_t(id)];
}

ManagedWindow::ManagedWindow(WindowId id, WindowRegistry &registry, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , windowId(id)
    , reg(registry)
{
    setObjectName(windowName(id));
}

void ManagedWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    reg.discard(windowId);
}

} // namespace kestrune
