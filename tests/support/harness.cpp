/*
 * Drives the program's windows as a user would, with mouse clicks, key presses and close events,
 * and reads back what they show. To open a window, the harness looks up in the walk's model which
 * button leads there, opens that button's window first if it is not visible, and clicks. Names
 * that lead nowhere stop the run with qFatal, so a test gets no null window to check for. The free
 * functions need no harness: they work on a widget they are given, and report faults as text, with
 * an empty result meaning none, or make a test's data rows.
 */
#include "support/harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include "app/look.h"
#include "app/platform.h"
#include "app/windowlist.h"
#include "support/layout.h"
#include "support/names.h"
#include "walk/model.h"

namespace kestrune::test {

namespace {
// The platform the program would ask for, before QTEST_MAIN makes the
// application object: FreeType fonts on Windows, as the program has them.
// ctest names the platform on Linux, which wins as the user's would.
const bool platformChosen = [] {
    // The call has to happen while the program's globals are set up, before main() runs; the
    // constant is there to give it an initializer to run in.
    choosePlatform(0, nullptr);
    return true;
}();
} // namespace

Harness::Harness()
    : reg(std::make_unique<WindowRegistry>())
{
    applyLook();
    registerWindows(*reg);
    // A request to end the program is counted instead of carried out, so the test goes on and can
    // look at the count. The callback holds this harness, which therefore has to outlive the
    // registry.
    reg->setTerminate([this] { ++endCount; });
}

Harness::~Harness()
{
    // The registry goes first, while the count its callback uses still exists. Deletions this puts
    // off are then carried out at once, so that they do not run in the middle of the next test.
    reg.reset();
    flushDeletes();
}

void Harness::start()
{
    reg->show(WindowId::MainMenu);
}

// The first button of the walk's model that opens the window: the main
// menu's, for the windows it opens; the Display through Armour's Make Script,
// How To through the Advanced window's button.
std::optional<Harness::Way> Harness::findWay(WindowId id)
{
    using walk::Effect;
    // The target alone is not enough: a button that names the window but has some other effect is
    // passed over. Where several buttons fit, the order of the model decides.
    for (const walk::Window &from : walk::windows())
        for (const walk::Button &button : from.buttons)
            if (button.target == id
                && (button.effect == Effect::Open || button.effect == Effect::OpenBeside
                    || button.effect == Effect::MakeScript))
                return Way{from.id, button.name};
    return std::nullopt;
}

Harness::Way Harness::way(WindowId id)
{
    if (const std::optional<Way> in = findWay(id))
        return *in;
    // qFatal does not return, so no value is needed after it.
    qFatal("window %s has no way in: no button of tests/walk/model.h opens it", qPrintable(windowName(id)));
}

// Works backwards by calling itself: for a window reached through another, it opens that one
// first, and so on until a visible window or the main menu is met. The model's ways must therefore
// lead back to the main menu.
QWidget *Harness::open(WindowId id)
{
    // Starts the program only if it has neither a main menu nor come to its end; a program that
    // has ended is not started again.
    if (!reg->window(WindowId::MainMenu) && !ended())
        start();
    if (id != WindowId::MainMenu) {
        const Way in = way(id);
        // A window already on the screen is used as it is, with whatever the test has typed into
        // it. A main menu that exists but is hidden is not shown again, and click() then stops the
        // run.
        if (!visible(in.from))
            open(in.from);
        click(in.from, in.button);
    }
    return window(id);
}

QWidget *Harness::window(WindowId id) const
{
    QWidget *w = reg->window(id);
    // Stopping here names the window that is missing, instead of leaving the caller to fail on a
    // null pointer.
    if (!w)
        qFatal("window %s does not exist", qPrintable(windowName(id)));
    return w;
}

// A window that does not exist and one that is hidden both count as not visible; window() tells
// them apart.
bool Harness::visible(WindowId id) const
{
    QWidget *w = reg->window(id);
    return w && w->isVisible();
}

QList<WindowId> Harness::visibleWindows() const
{
    QList<WindowId> ids;
    // Relies on the ids running from 0 to windowCount - 1. The list comes in the order of the ids,
    // not in the order the windows were opened.
    for (int i = 0; i < windowCount; ++i)
        if (visible(WindowId(i)))
            ids.append(WindowId(i));
    return ids;
}

void Harness::click(WindowId id, const QString &button)
{
    auto *b = control<QAbstractButton>(id, button);
    // An event sent straight to a hidden widget could still reach it, which no user could do, so
    // the test stops here.
    if (!b->isVisible())
        qFatal("button %s of %s is not visible", qPrintable(button), qPrintable(windowName(id)));
    // The button's handlers run before this returns, so the caller can look at the result on the
    // next line.
    QTest::mouseClick(b, Qt::LeftButton);
}

// For buttons with a caption of their own. The Advanced window's five "Make Advanced" buttons
// share one, so they have to be clicked by name.
void Harness::press(WindowId id, const QString &caption)
{
    const QString button = controlCalled(window(id), caption);
    if (button.isEmpty())
        qFatal("%s has no one control that shows \"%s\"", qPrintable(windowName(id)), qPrintable(caption));
    click(id, button);
}

void Harness::type(WindowId id, const QString &field, const QString &text)
{
    auto *f = control<QLineEdit>(id, field);
    // With everything selected, the first key replaces the old text instead of adding to it.
    f->selectAll();
    // Typing nothing would leave the old text standing, so an empty text is entered by deleting
    // the selection.
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Delete);
    else
        typeInto(f, text);
}

// Splits the text into the longest runs of one kind and sends each run in its own way: "abcé d"
// goes as the keys "abc", a commit of "é", then the keys " d". Control characters such as a tab or
// a line break are not in the range for keys and are committed too.
void typeInto(QWidget *widget, const QString &text)
{
    // ASCII comes as key presses; anything else as an input method commits
    // it, which is how such text reaches a field.
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        const bool ascii = text[i].unicode() >= 0x20 && text[i].unicode() < 0x7f;
        // The character at i matches its own kind, so j moves on by at least one and the outer
        // loop comes to an end. Both halves of a surrogate pair are outside ASCII and stay in one
        // run.
        while (j < text.size() && (text[j].unicode() >= 0x20 && text[j].unicode() < 0x7f) == ascii)
            ++j;
        if (ascii) {
            QTest::keyClicks(widget, text.mid(i, j - i));
        } else {
            QInputMethodEvent event;
            event.setCommitString(text.mid(i, j - i));
            QApplication::sendEvent(widget, &event);
        }
        i = j;
    }
}

void Harness::paste(WindowId id, const QString &field, const QString &text)
{
    auto *f = control<QLineEdit>(id, field);
    // Replaces whatever the clipboard held, so a test that still needs an earlier copy must read
    // it first.
    QApplication::clipboard()->setText(text);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
}

void Harness::closeByTitleBar(WindowId id)
{
    // What the window manager sends when the close control is pressed.
    QCloseEvent event;
    // The handler runs inside this call and may remove the window, which is why the registry is
    // asked again before hiding it.
    QApplication::sendEvent(window(id), &event);
    // A real close also hides the window when the event is accepted.
    if (event.isAccepted() && reg->window(id))
        reg->window(id)->hide();
}

void Harness::flushDeletes()
{
    // Objects given to deleteLater() wait for an event loop, which a test may not return to;
    // asking for this kind of event by name carries them out now, for every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keyed by object name: if two fields shared a name, the later one would replace the earlier, and
// a multi-line box would win over a single-line field.
QMap<QString, QString> fieldTexts(const QWidget *window)
{
    QMap<QString, QString> texts;
    for (QLineEdit *f : window->findChildren<QLineEdit *>())
        texts.insert(f->objectName(), f->text());
    for (QPlainTextEdit *b : window->findChildren<QPlainTextEdit *>())
        texts.insert(b->objectName(), b->toPlainText());
    return texts;
}

// Names what has the focus after each Tab, so the control it starts from appears only when the
// walk comes round to it, as the last name if the count equals the number of stops. If nothing has
// the focus, the list ends short of the count.
QStringList tabWalk(QWidget *window, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget *focus = window->focusWidget();
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        names.append(window->focusWidget() ? window->focusWidget()->objectName() : QString());
    }
    return names;
}

namespace {

// Takes labels and buttons only: whatever is not a label is cast to a button unchecked.
QString describe(const QWidget *w)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(w->window()->objectName(), w->objectName(),
             qobject_cast<const QLabel *>(w) ? static_cast<const QLabel *>(w)->text()
                                             : static_cast<const QAbstractButton *>(w)->text());
}

// Where the label draws its text, in its parent's coordinates.
QRect labelTextRect(const QLabel *label, QStringList &faults)
{
    const QFontMetrics fm(label->font());
    QRect room = label->contentsRect();
    if (label->indent() > 0 && (label->alignment() & Qt::AlignLeft))
        room.setLeft(room.left() + label->indent());
    const QString text = label->text();
    QRect needed;
    if (label->wordWrap()) {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Wrapping breaks the text between words, so a word wider than the label cannot be helped
        // by another line and is reported by itself.
        for (const QString &word : words)
            if (fm.horizontalAdvance(word) > room.width())
                faults << QStringLiteral("%1: the word \"%2\" is wider than the label").arg(describe(label), word);
        needed = fm.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
    } else {
        // Some letters reach past the point where the next one would start, so the wider of the
        // advance and the drawn edge is taken.
        const int width = std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
        needed = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                     QSize(width, fm.height()), room);
    }
    if (!room.contains(needed))
        faults << QStringLiteral("%1: needs %2x%3 px, has %4x%5")
                      .arg(describe(label))
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height());
    // Moved by the label's position so that captionFaults() can compare it with the label's
    // siblings, whose geometry is in the parent's coordinates.
    return needed.translated(label->pos());
}

QRect buttonTextRect(const QAbstractButton *button, QStringList &faults)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The style says how much room its frame and margins leave for the text, which is less than
    // the button's whole size.
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics fm(button->font());
    const QSize needed(std::max(fm.horizontalAdvance(button->text()), fm.boundingRect(button->text()).width()),
                       fm.height());
    if (needed.width() > room.width() || needed.height() > room.height())
        faults << QStringLiteral("%1: needs %2x%3 px, has %4x%5")
                      .arg(describe(button))
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(room.width())
                      .arg(room.height());
    return QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, needed, room).translated(button->pos());
}

} // namespace

QStringList captionFaults(QWidget *window)
{
    QStringList faults;
    QList<QWidget *> captioned;
    // Labels that show a picture or nothing have no caption to measure.
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->pixmap().isNull() && !l->text().isEmpty())
            captioned.append(l);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        captioned.append(b);

    for (QWidget *w : captioned) {
        const QRect text = qobject_cast<QLabel *>(w) ? labelTextRect(static_cast<QLabel *>(w), faults)
                                                     : buttonTextRect(static_cast<QAbstractButton *>(w), faults);
        // Nothing else in the window may lie over the caption.
        QWidget *parent = w->parentWidget();
        // Hidden widgets and windows of their own cannot cover the caption. isHidden() asks about
        // the widget itself, so the check also holds before the window is shown.
        for (QObject *o : parent->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            if (!other || other == w || other->isWindow() || other->isHidden())
                continue;
            // Compares with the place of the text, not the whole label, so a neighbour may overlap
            // a label's empty end. Which of the two lies on top is not asked.
            if (other->geometry().intersects(text))
                faults << QStringLiteral("%1: %2 lies over the caption").arg(describe(w), other->objectName());
        }
        // And the caption stays inside the window.
        if (!QRect(QPoint(0, 0), parent->size()).contains(text))
            faults << QStringLiteral("%1: runs outside its parent").arg(describe(w));
    }
    return faults;
}

QString copyAll(QWidget *textBox)
{
    // If the copy fails, the result is empty and not some text copied earlier.
    QApplication::clipboard()->clear();
    QTest::keyClick(textBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(textBox, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
}

// Makes line ends readable in a failed comparison: a CR and LF pair shows as "<CR><LF>".
QString visibleBreaks(QString s)
{
    s.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
    s.replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return s;
}

QStringList accessibleRelations(QWidget *control, QAccessible::Relation relation)
{
    QStringList names;
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(control);
    if (!spoken)
        return names;
    // An entry may come without an interface or without an object behind it, and then has no name
    // to give.
    for (const auto &[other, kind] : spoken->relations(relation))
        if (other && other->object())
            names << other->object()->objectName();
    return names;
}

QString namesAlike(QWidget *window)
{
    QMap<QWidget *, QString> byLabel;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            byLabel.insert(label->buddy(), label->text());
    QStringList faults;
    QMap<QString, QString> seen; // name -> the first control called so
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            continue;
        // A label's text comes before the field's own accessible name, as in Form::spokenName().
        const QString name = byLabel.value(w, w->accessibleName());
        if (name.trimmed().isEmpty())
            faults << QStringLiteral("%1 is called nothing").arg(w->objectName());
        else if (seen.contains(name))
            faults << QStringLiteral("%1 and %2 are both called \"%3\"").arg(seen.value(name), w->objectName(), name);
        else
            seen.insert(name, w->objectName());
    }
    return faults.join(QLatin1String("; "));
}

void rowPerWindow()
{
    QTest::addColumn<WindowId>("id");
    for (const WindowIdentity &w : windowTable)
        QTest::newRow(w.name.data()) << w.id;
}

void rowPerWindowOpenedBeside()
{
    QTest::addColumn<WindowId>("id");
    // One row for each such button, not for each window: a window that two buttons open beside
    // gets two rows.
    for (const walk::Window &from : walk::windows())
        for (const walk::Button &button : from.buttons)
            if (button.effect == walk::Effect::OpenBeside) {
                QString caption = expected::textOf(from.id, button.name);
                // Dots that only pad the caption are cut from the row's name: "How
                // To............." becomes "How To".
                while (caption.endsWith(u'.'))
                    caption.chop(1);
                QTest::newRow(qPrintable(caption)) << button.target;
            }
}

} // namespace kestrune::test
