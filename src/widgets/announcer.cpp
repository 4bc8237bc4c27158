/*
 * Passes short texts to a screen reader: at once if the window is active, otherwise from a single
 * held slot. An event filter on the window notices its activation and empties that slot one turn
 * of the event loop later. A macro settles at compile time which of two ways the text goes out.
 */
#include "widgets/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <QtGlobal>

#include <utility>

#if defined(Q_OS_WIN) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define KESTRUNE_ANNOUNCEMENT_EVENT 1
#endif

namespace kestrune {

namespace {

// The stand-in a screen reader hears: what it says is its accessible name.
class Notice : public QWidget
{
    Q_OBJECT
public:
    explicit Notice(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("announcer"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

// Null for any other class lets Qt go on to its other factories.
[[maybe_unused]] QAccessibleInterface *noticeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Notice::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
    : QObject(window), window(window)
{
#ifndef KESTRUNE_ANNOUNCEMENT_EVENT
    // Static, so the factory is installed once however many announcers are made.
    static const bool installed = [] {
        QAccessible::installFactory(noticeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    notice = new Notice(window);
#endif
    window->installEventFilter(this);
}

void Announcer::announce(const QString &text)
{
    if (window->isActiveWindow()) {
        // Drops an older text still waiting, so it can't be spoken after this newer one.
        held.clear();
        sayNow(text);
    } else {
        // Replaces a text already held: only the latest is spoken.
        held = text;
    }
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window && event->type() == QEvent::WindowActivate && !held.isEmpty()) {
        // After the activation has been told (and the focus with it).
        QTimer::singleShot(0, this, [this] {
            // Checked again because either may have changed since the timer was set; if the window
            // is inactive, the text stays held for the next activation.
            if (!held.isEmpty() && window->isActiveWindow())
                sayNow(std::exchange(held, QString()));
        });
    }
    return QObject::eventFilter(watched, event);
}

void Announcer::sayNow(const QString &text)
{
#ifdef KESTRUNE_ANNOUNCEMENT_EVENT
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    notice->setAccessibleName(text);
    notice->show();
    notice->hide();
#endif
}

} // namespace kestrune

#include "announcer.moc"
