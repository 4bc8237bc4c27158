/*
 * Turns the captions a user sees into window ids and object names. captionsOf groups a window's
 * buttons and labels by trimmed caption, and controlCalled and namedControls accept only captions
 * with a single owner. Window captions come from windowTable, so windowCalled needs no widget.
 */
#include "support/names.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>

#include "base/strings.h"
#include "support/harness.h"

namespace kestrune::test {

namespace {

// What a button or label shows, or nothing for any other control.
std::optional<QString> shownCaption(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return std::nullopt;
}

// Each named caption of the window and the controls that show it.
QMap<QString, QStringList> captionsOf(const QWidget *window)
{
    QMap<QString, QStringList> found;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        const std::optional<QString> caption = shownCaption(control);
        // Blank captions, and those made only of dots, name nothing.
        if (caption && !captionName(*caption).isEmpty())
            found[captionName(*caption)] << control->objectName();
    }
    return found;
}

} // namespace

QString captionName(const QString &caption)
{
    // Two dots or more: "How To.........." becomes "How To", but a single final dot stays.
    static const QRegularExpression trailingDots(QStringLiteral("\\.{2,}$"));
    QString name = caption;
    return name.remove(trailingDots);
}

std::optional<WindowId> windowCalled(QStringView caption)
{
    // Only the table's side is trimmed, so the argument must come without its trailing dots.
    for (const WindowIdentity &w : windowTable)
        if (captionName(qstr(w.caption)) == caption)
            return w.id;
    return std::nullopt;
}

QString controlCalled(const QWidget *window, QStringView caption)
{
    const QStringList controls = captionsOf(window).value(caption.toString());
    // Hidden controls count too, so one sharing the caption makes the result empty.
    return controls.size() == 1 ? controls.front() : QString();
}

QList<NamedControl> namedControls(Harness &app)
{
    QList<NamedControl> all;
    for (const WindowIdentity &w : windowTable) {
        // Shown first, because captionsOf dereferences the window unchecked.
        app.registry().show(w.id);
        const QMap<QString, QStringList> captions = captionsOf(app.window(w.id));
        for (auto it = captions.begin(); it != captions.end(); ++it)
            if (it->size() == 1)
                all.append({w.id, it->front(), it.key()});
    }
    return all;
}

} // namespace kestrune::test
