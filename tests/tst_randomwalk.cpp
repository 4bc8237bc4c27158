// A long, seeded random walk through every window, doing what a user can
// do: pressing buttons by mouse, Space and Enter; typing and pasting into
// fields and output boxes (line breaks, tabs, non-Latin and right-to-left
// text, the Unicode line and paragraph separators, a text as long as a field
// holds); closing windows through their title bar; keys and clicks on the
// About window. After every action the program is held against the model in
// walk/model.h: which windows exist and are visible, every field, every box,
// and when the program ends.
//
//   KESTRUNE_WALK_SEED     the seed (default 1; "random" takes one from the clock)
//   KESTRUNE_WALK_ACTIONS  how many actions (default 5000)
//   KESTRUNE_WALK_ONLY     "3,17,40": replay only these steps of the seeded walk
//
// A failing walk prints its seed and the shortest run of its steps that
// still fails, with the command that replays it.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "base/twips.h"
#include "support/compare.h"
#include "support/harness.h"
#include "support/layout.h"
#include "walk/model.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;
using namespace kestrune::walk;

namespace {

enum class Kind { Press, Type, Paste, Clear, TypeBox, PasteBox, Close, AboutKey, AboutClick };

// Where an edit goes in a field: over the whole text, at a cursor (a), or
// over a selection from a to b.
enum class FieldEdit { WholeText, AtCursor, OverSelection };
// Where an edit goes in a box.
enum class BoxEdit { WholeText, AtEnd };
// How a button is pressed.
enum class Press { Mouse, SpaceKey, EnterKey };

struct Action {
    Kind kind;
    WindowId win;
    QString control;
    QString text;
    Press press = Press::Mouse;                  // Press
    FieldEdit fieldEdit = FieldEdit::WholeText;  // Type, Paste
    qsizetype a = 0, b = 0;                      // Type, Paste: the cursor, the selection
    BoxEdit boxEdit = BoxEdit::WholeText;        // TypeBox, PasteBox
    int key = 0;                                 // AboutKey
    Qt::MouseButton button = Qt::LeftButton;     // AboutClick
    QPoint at = {};                              // AboutClick, in the window
};

QString shown(const QString &text, qsizetype room = 40)
{
    QString s = text.left(room);
    s.replace(u'\r', QStringLiteral("\\r"));
    s.replace(u'\n', QStringLiteral("\\n"));
    s.replace(u'\t', QStringLiteral("\\t"));
    s.replace(QChar::LineSeparator, QStringLiteral("\\u2028"));
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\\u2029"));
    QString out = u'"' + s + u'"';
    if (text.size() > room)
        out += QStringLiteral("... (%1 characters)").arg(text.size());
    return out;
}

QString describe(const Action &x)
{
    const QString w = windowName(x.win);
    static const char *presses[] = {"click", "Space on", "Enter on"};
    const QString place = x.fieldEdit == FieldEdit::WholeText ? QStringLiteral("over all of")
                        : x.fieldEdit == FieldEdit::AtCursor  ? QStringLiteral("at %1 in").arg(x.a)
                                                              : QStringLiteral("over %1..%2 of").arg(x.a).arg(x.b);
    switch (x.kind) {
    case Kind::Press:
        return QStringLiteral("%1 %2.%3").arg(QLatin1String(presses[int(x.press)]), w, x.control);
    case Kind::Type:
        return QStringLiteral("type %1 %2 %3.%4").arg(shown(x.text), place, w, x.control);
    case Kind::Paste:
        return QStringLiteral("paste %1 %2 %3.%4").arg(shown(x.text), place, w, x.control);
    case Kind::Clear:
        return QStringLiteral("clear %1.%2").arg(w, x.control);
    case Kind::TypeBox:
    case Kind::PasteBox:
        return QStringLiteral("%1 %2 %3 %4.%5")
            .arg(x.kind == Kind::TypeBox ? "type" : "paste", shown(x.text),
                 x.boxEdit == BoxEdit::WholeText ? "over all of" : "at the end of", w, x.control);
    case Kind::Close:
        return QStringLiteral("close %1 by its title bar").arg(w);
    case Kind::AboutKey:
        return QStringLiteral("key %1 on %2").arg(QKeySequence(x.key).toString(), w);
    case Kind::AboutClick:
        return QStringLiteral("%1 click at %2,%3 on %4")
            .arg(x.button == Qt::RightButton ? "right" : "left").arg(x.at.x()).arg(x.at.y()).arg(w);
    }
    return {};
}

// Keys on the About window: those that produce a character close it, the
// others do nothing.
struct AboutKey {
    int key;
    bool producesCharacter;
};
const AboutKey aboutKeys[] = {
    {Qt::Key_A, true},      {Qt::Key_Z, true},      {Qt::Key_5, true},      {Qt::Key_Space, true},
    {Qt::Key_Return, true}, {Qt::Key_Enter, true},  {Qt::Key_Escape, true}, {Qt::Key_Backspace, true},
    {Qt::Key_Left, false},  {Qt::Key_Down, false},  {Qt::Key_Shift, false}, {Qt::Key_Control, false},
    {Qt::Key_F1, false},    {Qt::Key_Home, false},  {Qt::Key_PageDown, false},
};

// The About window's client area, where clicks on it land.
const QSize aboutArea = twipsSize(expected::layoutOf(WindowId::About)->width, expected::layoutOf(WindowId::About)->height);

QString longText(qsizetype size, const QString &unit)
{
    QString s;
    s.reserve(size);
    while (s.size() < size)
        s += unit;
    s.truncate(size);
    // Never end inside a surrogate pair.
    if (s.size() && s.back().isHighSurrogate())
        s.back() = u'x';
    return s;
}

const QStringList &pool()
{
    static const QStringList texts = {
        "",
        "i_plate",
        "0x1f03",
        "  x",
        "x  ",
        "]",
        "[ITEMDEF ]",
        "=",
        "{10 20}",
        "\"quoted\"",
        "<3>",
        "a,b",
        "line one\r\nline two",
        "first\nsecond",
        "cr\ronly",
        "\r\nstarts with a break",
        "ends with a break\n",
        QString::fromUtf16(u"para\u2029graph"),
        QString::fromUtf16(u"line\u2028separator"),
        QString::fromUtf16(u"\u2028"),
        "tab\there",
        "\t",
        QString::fromUtf16(u"Жёлтый щит"),
        QString::fromUtf16(u"漢字のテキスト"),
        QString::fromUtf16(u"Ελληνικά"),
        QString::fromUtf16(u"שלום עולם"),
        QString::fromUtf16(u"مرحبا بالعالم"),
        QString::fromUtf16(u"abc שלום 123 مرحبا xyz"),
        QString::fromUtf16(u"\u202Eoverride\u202C"),
        QString::fromUtf16(u"e\u0301 a\u0308"),
        QString::fromUtf16(u"😀🛡️"),
        QString::fromUtf16(u"\u00a0nbsp\u00a0"),
    };
    return texts;
}

const QStringList &longTexts()
{
    static const QStringList texts = {
        longText(fieldRoom, QString::fromUtf16(u"Kestrune шлем 漢 ")),
        longText(fieldRoom + 5000, QString::fromUtf16(u"abc שלום ")),
        longText(20000, QStringLiteral("x")) + QStringLiteral("\r\n") + longText(20000, QStringLiteral("y")),
        longText(fieldRoom, QString::fromUtf16(u"😀")),
    };
    return texts;
}

// Random characters from every kind the user may meet.
QString randomChars(std::mt19937_64 &rng, int count)
{
    static const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x20, 0x7e},     {0x20, 0x7e},     {0x20, 0x7e},   {0x410, 0x44f}, {0x5d0, 0x5ea},
        {0x627, 0x64a},   {0x4e00, 0x4e80}, {0x1f600, 0x1f64f}, {0x300, 0x36f},
    };
    static const char16_t breaks[] = {u'\r', u'\n', u'\t', 0x2028, 0x2029};
    QString s;
    for (int i = 0; i < count; ++i) {
        if (rng() % 12 == 0) {
            s += QChar(breaks[rng() % std::size(breaks)]);
            continue;
        }
        const auto &[lo, hi] = ranges[rng() % ranges.size()];
        const char32_t c = char32_t(lo + rng() % (hi - lo + 1));
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

QString randomText(std::mt19937_64 &rng)
{
    const auto roll = rng() % 100;
    if (roll < 2)
        return longTexts()[rng() % longTexts().size()];
    if (roll < 55)
        return pool()[rng() % pool().size()];
    if (roll < 80)
        return randomChars(rng, int(rng() % 30));
    QString s;
    for (int n = int(1 + rng() % 4); n > 0; --n)
        s += (rng() % 2) ? pool()[rng() % pool().size()] : randomChars(rng, int(rng() % 8));
    return s;
}

// A position that does not split a surrogate pair.
qsizetype boundary(const QString &text, qsizetype p)
{
    p = std::clamp<qsizetype>(p, 0, text.size());
    if (p > 0 && p < text.size() && text[p].isLowSurrogate())
        --p;
    return p;
}

// How a text reaches a control when typed: printable ASCII as key presses,
// CR and LF as the Enter key, everything else (tabs, non-Latin text, the
// Unicode separators) as input-method commits. A long text arrives as one
// commit, as a dictation or input tool would give it.
struct Piece {
    enum { Keys, Enter, Commit } how;
    QString text;
};

std::vector<Piece> pieces(const QString &text)
{
    if (text.size() > 256)
        return {{Piece::Commit, text}};
    const auto printable = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; };
    const auto enter = [](QChar c) { return c == u'\r' || c == u'\n'; };
    std::vector<Piece> out;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i + 1;
        if (enter(text[i])) {
            out.push_back({Piece::Enter, text.mid(i, 1)});
        } else if (printable(text[i])) {
            while (j < text.size() && printable(text[j]))
                ++j;
            out.push_back({Piece::Keys, text.mid(i, j - i)});
        } else {
            while (j < text.size() && !printable(text[j]) && !enter(text[j]))
                ++j;
            out.push_back({Piece::Commit, text.mid(i, j - i)});
        }
        i = j;
    }
    return out;
}

void deliver(QWidget *target, const std::vector<Piece> &parts)
{
    for (const Piece &p : parts) {
        switch (p.how) {
        case Piece::Keys:
            QTest::keyClicks(target, p.text);
            break;
        case Piece::Enter:
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case Piece::Commit: {
            QInputMethodEvent event;
            event.setCommitString(p.text);
            QApplication::sendEvent(target, &event);
            break;
        }
        }
    }
}

// Where two texts part, for a message that does not print 32767 characters.
QString difference(const QString &what, const QString &actual, const QString &expected)
{
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    const qsizetype from = std::max<qsizetype>(0, i - 10);
    return QStringLiteral("%1 differs at character %2 of %3 (model: %4)\n      program: %5\n      model:   %6")
        .arg(what)
        .arg(i)
        .arg(actual.size())
        .arg(expected.size())
        .arg(shown(actual.mid(from), 50), shown(expected.mid(from), 50));
}

struct Figures {
    qint64 actions = 0;
    qint64 runs = 0;
    qint64 opened = 0;
    qint64 discarded = 0;
    std::set<QString> pressed;          // "Form1.Command1"
    std::set<WindowId> openedWindows, discardedWindows;
};

// One program at a time, held against the model; when the program ends, the
// next action starts it anew.
class Runner
{
public:
    explicit Runner(Figures *figures = nullptr)
        : figures(figures)
    {
    }
    ~Runner() { stop(); }

    const Model &state() const { return model; }

    // A program to act on: the first, or a new one after the last ended.
    void ready()
    {
        if (!app || model.ended())
            restart();
    }

    // Carries out the action if it can be done now (its window visible);
    // returns whether it was done.
    bool execute(const Action &x)
    {
        ready();
        const WindowState &s = model.state(x.win);
        if (!s.visible)
            return false;
        QWidget *w = app->registry().window(x.win);
        if (!w)
            return fault(QStringLiteral("%1 should exist and does not").arg(windowName(x.win)));
        switch (x.kind) {
        case Kind::Press: {
            const Button *def = nullptr;
            for (const Button &b : window(x.win).buttons)
                if (b.name == x.control)
                    def = &b;
            auto *button = w->findChild<QAbstractButton *>(x.control);
            if (!def)
                return false;
            if (!button || !button->isVisible())
                return fault(QStringLiteral("%1 has no visible button %2").arg(windowName(x.win), x.control));
            if (figures)
                figures->pressed.insert(windowName(x.win) + u'.' + x.control);
            if (x.press == Press::Mouse)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(button, x.press == Press::SpaceKey ? Qt::Key_Space : Qt::Key_Return);
            model.press(x.win, *def);
            return true;
        }
        case Kind::Type:
        case Kind::Paste:
        case Kind::Clear: {
            if (!s.fields.contains(x.control))
                return false;
            auto *field = w->findChild<QLineEdit *>(x.control);
            if (!field)
                return fault(QStringLiteral("%1 has no field %2").arg(windowName(x.win), x.control));
            QString text = s.fields.value(x.control);
            qsizetype from = 0, to = text.size();
            if (x.kind == Kind::Clear || x.fieldEdit == FieldEdit::WholeText) {
                field->selectAll();
            } else if (x.fieldEdit == FieldEdit::AtCursor) {
                from = to = boundary(text, x.a);
                field->setCursorPosition(int(from));
            } else {
                from = boundary(text, std::min(x.a, x.b));
                to = boundary(text, std::max(x.a, x.b));
                field->setSelection(int(from), int(to - from));
            }
            // The first insertion replaces the selection; each insertion
            // keeps its first line and what the field has room for. An Enter
            // inserts nothing and leaves the selection.
            qsizetype cursor = from;
            const auto insert = [&](const QString &inserted) {
                text.remove(from, to - from);
                to = from;
                const QString kept = firstLine(inserted).left(std::max<qsizetype>(0, fieldRoom - text.size()));
                text.insert(cursor, kept);
                cursor += kept.size();
            };
            if (x.kind == Kind::Clear) {
                QTest::keyClick(field, Qt::Key_Delete);
                insert(QString());
            } else if (x.kind == Kind::Paste) {
                QApplication::clipboard()->setText(x.text);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                insert(x.text);
            } else {
                const std::vector<Piece> parts = pieces(x.text);
                deliver(field, parts);
                for (const Piece &p : parts) {
                    if (p.how == Piece::Keys)
                        for (QChar c : p.text)
                            insert(QString(c));
                    else if (p.how == Piece::Commit)
                        insert(p.text);
                }
            }
            model.state(x.win).fields[x.control] = text;
            return true;
        }
        case Kind::TypeBox:
        case Kind::PasteBox: {
            if (!s.boxes.contains(x.control))
                return false;
            auto *box = w->findChild<ScriptBox *>(x.control);
            if (!box)
                return fault(QStringLiteral("%1 has no box %2").arg(windowName(x.win), x.control));
            QString text = x.boxEdit == BoxEdit::WholeText ? QString() : s.boxes.value(x.control);
            if (x.boxEdit == BoxEdit::WholeText)
                box->selectAll();
            else
                box->moveCursor(QTextCursor::End);
            if (x.kind == Kind::PasteBox) {
                QApplication::clipboard()->setText(x.text);
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                text += crLf(x.text);
            } else {
                const std::vector<Piece> parts = pieces(x.text);
                deliver(box, parts);
                for (const Piece &p : parts)
                    text += p.how == Piece::Enter ? QStringLiteral("\r\n") : crLf(p.text);
            }
            model.state(x.win).boxes[x.control] = text;
            return true;
        }
        case Kind::Close:
            app->closeByTitleBar(x.win);
            model.discard(x.win);
            return true;
        case Kind::AboutKey: {
            if (x.win != WindowId::About)
                return false;
            QWidget *target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, Qt::Key(x.key));
            for (const AboutKey &k : aboutKeys)
                if (k.key == x.key && k.producesCharacter)
                    model.discard(x.win);
            return true;
        }
        case Kind::AboutClick: {
            if (x.win != WindowId::About)
                return false;
            QWidget *target = w->childAt(x.at);
            if (!target)
                target = w;
            QTest::mouseClick(target, x.button, {}, target->mapFrom(w, x.at));
            // A left click on the frame's free area or on the closing label.
            const QString hit = target->objectName();
            if (x.button == Qt::LeftButton && (hit == QLatin1String("Frame1") || hit == QLatin1String("Label3")))
                model.discard(x.win);
            return true;
        }
        }
        return false;
    }

    // The program against the model; the first difference, or nothing.
    QString check()
    {
        if (!failure.isEmpty())
            return failure;
        // What the event loop would do before the user's next action:
        // delete what was discarded, lay out, paint.
        QCoreApplication::sendPostedEvents();
        Harness::flushDeletes();
        if (app->timesEnded() > 1)
            return QStringLiteral("the program ended %1 times").arg(app->timesEnded());
        if (app->ended() != model.ended())
            return model.ended() ? QStringLiteral("the program should have ended and runs on")
                                 : QStringLiteral("the program ended and should not have");
        QMap<QString, int> instances;
        for (QWidget *top : QApplication::topLevelWidgets())
            ++instances[top->objectName()];
        bool anyVisible = false;
        for (const WindowIdentity &row : windowTable) {
            const WindowId id = row.id;
            const QString name = windowName(id);
            const WindowState &s = model.state(id);
            if (instances.value(name) != (s.exists ? 1 : 0))
                return QStringLiteral("%1 instances of %2, the model has %3")
                    .arg(instances.value(name)).arg(name).arg(s.exists ? 1 : 0);
            QWidget *w = app->registry().window(id);
            if (bool(w) != s.exists)
                return QStringLiteral("%1 %2").arg(name, s.exists ? "should exist and does not" : "should not exist and does");
            if (!w)
                continue;
            if (w->isVisible() != s.visible)
                return QStringLiteral("%1 %2").arg(name, s.visible ? "should be visible and is hidden" : "should be hidden and is visible");
            anyVisible = anyVisible || w->isVisible();

            QStringList fields;
            for (QLineEdit *f : w->findChildren<QLineEdit *>()) {
                fields << f->objectName();
                for (QChar c : f->text())
                    if (isLineBreak(c))
                        return QStringLiteral("%1.%2 holds a line break: %3").arg(name, f->objectName(), shown(f->text()));
                if (f->text() != s.fields.value(f->objectName()))
                    return difference(name + u'.' + f->objectName(), f->text(), s.fields.value(f->objectName()));
            }
            fields.sort();
            QStringList expectedFields = s.fields.keys();
            expectedFields.sort();
            if (fields != expectedFields)
                return QStringLiteral("%1's fields: %2").arg(name, listDifference(fields, expectedFields, modelSource(id)));
            QStringList boxes;
            for (ScriptBox *b : w->findChildren<ScriptBox *>()) {
                boxes << b->objectName();
                if (b->script() != s.boxes.value(b->objectName()))
                    return difference(name + u'.' + b->objectName(), b->script(), s.boxes.value(b->objectName()));
            }
            QStringList buttons, expectedButtons;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                buttons << b->objectName();
            for (const Button &b : window(id).buttons)
                expectedButtons << b.name;
            buttons.sort();
            expectedButtons.sort();
            if (buttons != expectedButtons)
                return QStringLiteral("%1's buttons: %2").arg(name, listDifference(buttons, expectedButtons, modelSource(id)));
            boxes.sort();
            if (boxes != s.boxes.keys())
                return QStringLiteral("%1's boxes: %2").arg(name, listDifference(boxes, s.boxes.keys(), modelSource(id)));
        }
        if (!app->ended() && !anyVisible)
            return QStringLiteral("the program runs with no visible window");
        return {};
    }

private:
    bool fault(const QString &why)
    {
        failure = why;
        return true;
    }

    void restart()
    {
        stop();
        app = std::make_unique<Harness>();
        if (figures) {
            ++figures->runs;
            QObject::connect(&app->registry(), &WindowRegistry::created, [f = figures](WindowId id) {
                ++f->opened;
                f->openedWindows.insert(id);
            });
            QObject::connect(&app->registry(), &WindowRegistry::discarded, [f = figures](WindowId id) {
                ++f->discarded;
                f->discardedWindows.insert(id);
            });
        }
        app->start();
        model.start();
    }

    void stop()
    {
        app.reset();
        QApplication::clipboard()->clear();
    }

    std::unique_ptr<Harness> app;
    Model model;
    Figures *figures;
    QString failure;
};

// What the walk has done so far, as the model tells it: the buttons it
// pressed and the windows it discarded (closed by the title bar, or the
// About window by its own ways).
struct Coverage {
    std::set<QString> pressed; // "Form1.Command1"
    std::set<WindowId> discarded;

    static QString key(WindowId id, const QString &button) { return windowName(id) + u'.' + button; }
    bool pressedAll(WindowId id) const
    {
        for (const Button &b : window(id).buttons)
            if (!pressed.count(key(id, b.name)))
                return false;
        return true;
    }
    // Whether the window still has a button to press or is still to be
    // discarded.
    bool pending(WindowId id) const { return !pressedAll(id) || !discarded.count(id); }
    bool complete() const
    {
        for (const Window &w : windows())
            if (pending(w.id))
                return false;
        return true;
    }
    // After an action was done: EXISTED, the windows that existed before it.
    void record(const Action &x, const std::set<WindowId> &existed, const Model &model)
    {
        if (x.kind == Kind::Press)
            pressed.insert(key(x.win, x.control));
        else if ((x.kind == Kind::Close || x.kind == Kind::AboutKey || x.kind == Kind::AboutClick)
                 && existed.count(x.win) && !model.state(x.win).exists)
            discarded.insert(x.win);
    }
};

std::set<WindowId> existing(const Model &model)
{
    std::set<WindowId> ids;
    for (const WindowIdentity &w : windowTable)
        if (model.state(w.id).exists)
            ids.insert(w.id);
    return ids;
}

// The window a button shows, if it shows one.
std::optional<WindowId> shows(const Button &b)
{
    switch (b.effect) {
    case Effect::Open:
    case Effect::OpenBeside:
        return b.target;
    case Effect::MakeScript:
        return WindowId::Display;
    case Effect::ToMenu:
        return WindowId::MainMenu;
    case Effect::End:
    case Effect::Fill:
        break;
    }
    return std::nullopt;
}

// Until every button of the model has been pressed and every window
// discarded, the walk does what is left, so that its coverage does not
// hang on luck: a button of a visible window not pressed yet (Exit, which
// ends the run, after the others); else a visible window's title-bar close,
// once its buttons are done; else the first button on the shortest way
// to a window with something left. The choice among several is the seed's.
// Empty when nothing is left; WHY names a window no button of the model
// leads to.
std::optional<Action> owed(std::mt19937_64 &rng, const Model &model, const Coverage &done, QString &why)
{
    if (done.complete())
        return std::nullopt;
    const QList<WindowId> visible = model.visible();
    const auto pick = [&](const QList<Action> &list) { return list[qsizetype(rng() % std::size_t(list.size()))]; };
    const auto press = [&](WindowId win, const QString &button) {
        Action x{Kind::Press, win, button, {}};
        x.press = rng() % 6 < 4 ? Press::Mouse : rng() % 2 ? Press::SpaceKey : Press::EnterKey;
        return x;
    };
    QList<Action> presses, closes, ends;
    for (WindowId win : visible) {
        for (const Button &b : window(win).buttons)
            if (!done.pressed.count(Coverage::key(win, b.name)))
                (b.effect == Effect::End ? ends : presses) << press(win, b.name);
        if (!done.discarded.count(win))
            closes << Action{Kind::Close, win, {}, {}};
    }
    if (!presses.isEmpty())
        return pick(presses);
    if (!closes.isEmpty())
        return pick(closes);
    if (!ends.isEmpty())
        return pick(ends);

    // The shortest way from a visible window to one with something left.
    std::map<WindowId, std::pair<WindowId, QString>> firstStep; // window reached: the first press on the way
    QList<WindowId> queue;
    for (WindowId win : visible) {
        firstStep[win] = {win, QString()};
        queue << win;
    }
    for (qsizetype i = 0; i < queue.size(); ++i) {
        const WindowId at = queue[i];
        if (done.pending(at) && !firstStep[at].second.isEmpty())
            return press(firstStep[at].first, firstStep[at].second);
        for (const Button &b : window(at).buttons) {
            const std::optional<WindowId> to = shows(b);
            if (!to || firstStep.count(*to) || !find(*to))
                continue;
            firstStep[*to] = firstStep[at].second.isEmpty() ? std::pair{at, b.name} : firstStep[at];
            queue << *to;
        }
    }
    QStringList unreachable;
    for (const Window &w : windows())
        if (done.pending(w.id))
            unreachable << windowName(w.id);
    why = QStringLiteral("the walk cannot reach %1: no button of tests/walk/model.h shows it from %2")
              .arg(unreachable.join(QStringLiteral(", ")),
                   visible.isEmpty() ? QStringLiteral("the main menu") : windowName(visible.first()));
    return std::nullopt;
}

// The next action, drawn from what the model says the user sees.
Action draw(std::mt19937_64 &rng, const Model &model)
{
    const QList<WindowId> visible = model.visible();
    const auto pick = [&](const auto &list) { return list[qsizetype(rng() % std::size_t(list.size()))]; };
    for (;;) {
        const WindowId win = visible.isEmpty() ? WindowId::MainMenu : pick(visible);
        const Window &def = window(win);
        const WindowState &s = model.state(win);
        const auto roll = rng() % 100;
        Action x{Kind::Press, win, {}, {}};
        if (roll < 35) {
            if (def.buttons.isEmpty())
                continue;
            const Button &b = pick(def.buttons);
            // Exit ends a run: pressed now and then, so runs go deep.
            if (b.effect == Effect::End && rng() % 4)
                continue;
            x.control = b.name;
            x.press = rng() % 6 < 4 ? Press::Mouse : rng() % 2 ? Press::SpaceKey : Press::EnterKey;
            return x;
        }
        if (roll < 75) {
            if (def.fields.isEmpty())
                continue;
            x.control = pick(def.fields);
            const qsizetype length = s.fields.value(x.control).size();
            const auto kind = rng() % 10;
            x.kind = kind < 6 ? Kind::Type : kind < 9 ? Kind::Paste : Kind::Clear;
            x.text = randomText(rng);
            x.fieldEdit = FieldEdit(rng() % 3);
            x.a = qsizetype(rng() % std::size_t(length + 1));
            x.b = qsizetype(rng() % std::size_t(length + 1));
            return x;
        }
        if (roll < 85) {
            if (def.boxes.isEmpty())
                continue;
            x.control = pick(def.boxes);
            x.kind = rng() % 3 ? Kind::TypeBox : Kind::PasteBox;
            do
                x.text = randomText(rng);
            while (x.text.isEmpty());
            x.boxEdit = BoxEdit(rng() % 2);
            return x;
        }
        if (roll < 92) {
            // The main menu's close ends most runs: closed less often.
            if (win == WindowId::MainMenu && rng() % 3)
                continue;
            x.kind = Kind::Close;
            return x;
        }
        if (win != WindowId::About)
            continue;
        if (rng() % 2) {
            x.kind = Kind::AboutKey;
            x.key = aboutKeys[rng() % std::size(aboutKeys)].key;
        } else {
            x.kind = Kind::AboutClick;
            x.button = rng() % 5 == 0 ? Qt::RightButton : Qt::LeftButton;
            x.at = QPoint(int(rng() % unsigned(aboutArea.width())), int(rng() % unsigned(aboutArea.height())));
        }
        return x;
    }
}

struct Outcome {
    qsizetype failedAt = -1; // index into the steps
    QString why;
};

// Replays steps in a fresh program, checking after each one done.
Outcome replay(const std::vector<Action> &steps)
{
    Runner runner;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!runner.execute(steps[i]))
            continue;
        if (QString why = runner.check(); !why.isEmpty())
            return {qsizetype(i), why};
    }
    return {};
}

// The shortest run of steps that still fails: drop chunks, halving them,
// while the failure stays (within a time budget).
std::vector<std::size_t> shrink(const std::vector<Action> &steps, std::vector<std::size_t> kept, QString &why)
{
    QElapsedTimer clock;
    clock.start();
    const auto attempt = [&](const std::vector<std::size_t> &indices) -> std::optional<std::vector<std::size_t>> {
        std::vector<Action> seq;
        for (std::size_t i : indices)
            seq.push_back(steps[i]);
        const Outcome o = replay(seq);
        if (o.failedAt < 0)
            return std::nullopt;
        why = o.why;
        return std::vector<std::size_t>(indices.begin(), indices.begin() + o.failedAt + 1);
    };
    std::size_t chunks = 2;
    while (kept.size() >= 2 && clock.elapsed() < 120000) {
        const std::size_t size = (kept.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (std::size_t start = 0; start < kept.size(); start += size) {
            std::vector<std::size_t> rest(kept.begin(), kept.begin() + qsizetype(start));
            rest.insert(rest.end(), kept.begin() + qsizetype(std::min(start + size, kept.size())), kept.end());
            if (rest.empty())
                continue;
            if (auto smaller = attempt(rest)) {
                kept = *smaller;
                chunks = std::max<std::size_t>(chunks - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (size == 1)
                break;
            chunks = std::min(kept.size(), chunks * 2);
        }
    }
    return kept;
}

quint64 seedFromEnvironment()
{
    const QByteArray text = qgetenv("KESTRUNE_WALK_SEED");
    if (text == "random")
        return quint64(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000000;
    return text.isEmpty() ? 1 : text.toULongLong();
}

} // namespace

// The offscreen platform cannot raise a window, and says so each time.
QtMessageHandler passOn = nullptr;
void quietAboutRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != QLatin1String("This plugin does not support raise()"))
        passOn(type, context, message);
}

class RandomWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        passOn = qInstallMessageHandler(quietAboutRaise);
        // The walk draws its actions from the model: a window it lacks
        // would never be visited.
        QStringList missing;
        for (const WindowIdentity &w : windowTable)
            if (!find(w.id))
                missing << windowName(w.id);
        QVERIFY2(missing.isEmpty(), qPrintable("walk/model.h has no model of " + missing.join(QStringLiteral(", "))));
    }

    void walk()
    {
        const quint64 seed = seedFromEnvironment();
        const qint64 count = qEnvironmentVariableIsSet("KESTRUNE_WALK_ACTIONS")
                                 ? qgetenv("KESTRUNE_WALK_ACTIONS").toLongLong()
                                 : 5000;
        std::optional<std::set<qint64>> only;
        if (qEnvironmentVariableIsSet("KESTRUNE_WALK_ONLY")) {
            only.emplace();
            for (const QByteArray &n : qgetenv("KESTRUNE_WALK_ONLY").split(','))
                only->insert(n.trimmed().toLongLong());
        }
        std::printf("random walk: seed %llu, %lld actions\n", static_cast<unsigned long long>(seed),
                    static_cast<long long>(only ? *only->rbegin() + 1 : count));
        std::fflush(stdout);

        // The steps are drawn from the model, not from the program, so a
        // seed gives the same walk whatever the program does.
        QElapsedTimer clock;
        clock.start();
        std::mt19937_64 rng(seed);
        Figures figures;
        auto walker = std::make_unique<Runner>(&figures);
        Runner &runner = *walker;
        std::vector<Action> steps;
        QString why;
        Coverage coverage;
        const qint64 last = only ? *only->rbegin() + 1 : count;
        for (qint64 i = 0; i < last && why.isEmpty(); ++i) {
            runner.ready();
            QString unreachable;
            const std::optional<Action> next = owed(rng, runner.state(), coverage, unreachable);
            QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable));
            steps.push_back(next ? *next : draw(rng, runner.state()));
            const std::set<WindowId> existed = existing(runner.state());
            if (runner.execute(steps.back())) {
                coverage.record(steps.back(), existed, runner.state());
                if (next && coverage.complete()) {
                    std::printf("random walk: every button pressed and every window discarded by step %lld\n",
                                static_cast<long long>(i));
                    std::fflush(stdout);
                }
                ++figures.actions;
                if (!only)
                    why = runner.check();
            }
            if ((i + 1) % 10000 == 0) {
                std::printf("random walk: %lld actions, %.1f s, %lld widgets\n", static_cast<long long>(i + 1),
                            double(clock.elapsed()) / 1000.0, static_cast<long long>(QApplication::allWidgets().size()));
                std::fflush(stdout);
            }
        }

        // Replays start programs of their own.
        walker.reset();
        const double seconds = double(clock.elapsed()) / 1000.0;

        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (!only || only->count(qint64(i)))
                kept.push_back(i);
        if (only) {
            std::vector<Action> seq;
            for (std::size_t i : kept)
                seq.push_back(steps[i]);
            const Outcome o = replay(seq);
            for (qsizetype i = 0; i < qsizetype(kept.size()); ++i)
                std::printf("  %6zu  %s\n", kept[std::size_t(i)], qPrintable(describe(seq[std::size_t(i)])));
            QVERIFY2(o.failedAt < 0, qPrintable(QStringLiteral("step %1: %2").arg(kept[std::size_t(o.failedAt)]).arg(o.why)));
            return;
        }

        if (!why.isEmpty()) {
            const std::size_t failedAt = steps.size() - 1;
            std::printf("FAULT at step %zu of seed %llu: %s\nshrinking...\n", failedAt,
                        static_cast<unsigned long long>(seed), qPrintable(why));
            std::fflush(stdout);
            QString shrunkWhy = why;
            kept = shrink(steps, kept, shrunkWhy);
            QStringList indices;
            std::printf("shortest failing run, %zu steps:\n", kept.size());
            for (std::size_t i : kept) {
                std::printf("  %6zu  %s\n", i, qPrintable(describe(steps[i])));
                indices << QString::number(i);
            }
            std::printf("  -> %s\nreplay: KESTRUNE_WALK_SEED=%llu KESTRUNE_WALK_ONLY=%s tst_randomwalk walk\n",
                        qPrintable(shrunkWhy), static_cast<unsigned long long>(seed), qPrintable(indices.join(u',')));
            std::printf("whole prefix: KESTRUNE_WALK_SEED=%llu KESTRUNE_WALK_ACTIONS=%zu tst_randomwalk walk\n",
                        static_cast<unsigned long long>(seed), failedAt + 1);
            std::fflush(stdout);
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(failedAt).arg(why)));
        }

        std::printf("random walk: %lld actions in %lld runs, %lld windows opened, %lld discarded, %.1f s\n",
                    static_cast<long long>(figures.actions), static_cast<long long>(figures.runs),
                    static_cast<long long>(figures.opened), static_cast<long long>(figures.discarded),
                    seconds);
        std::fflush(stdout);

        // The walk reaches every button and discards every window before it
        // draws at random (owed above), within its first few hundred
        // actions; a walk of 2000 that has not has lost a window or a button
        // somewhere, in the program or in the model.
        if (!only && count >= 2000) {
            QStringList missed;
            for (const Window &w : windows()) {
                if (!figures.openedWindows.count(w.id) || !figures.discardedWindows.count(w.id))
                    missed << windowName(w.id) + QStringLiteral(" (opened and discarded)");
                for (const Button &b : w.buttons)
                    if (!figures.pressed.count(windowName(w.id) + u'.' + b.name))
                        missed << windowName(w.id) + u'.' + b.name;
            }
            QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("never reached: ") + missed.join(QStringLiteral(", "))
                                                  + QStringLiteral(" (the walk reaches what tests/walk/model.h lists)")));
        }
    }

    // Hundreds of open and discard cycles of every window, each with its
    // fields filled, so the leak checker of a sanitizer build sees whether
    // a discarded window leaves anything behind.
    void openAndDiscardCycles()
    {
        const int cycles = qEnvironmentVariableIsSet("KESTRUNE_WALK_CYCLES")
                               ? qgetenv("KESTRUNE_WALK_CYCLES").toInt()
                               : 300;
        for (int i = 1; i < windowCount; ++i) {
            const auto id = WindowId(i);
            Harness app;
            app.start();
            for (int n = 0; n < cycles; ++n) {
                QWidget *w = app.registry().show(id);
                QVERIFY(w);
                for (QLineEdit *f : w->findChildren<QLineEdit *>())
                    f->setText(QStringLiteral("cycle %1").arg(n));
                for (ScriptBox *b : w->findChildren<ScriptBox *>())
                    b->setScript(QStringLiteral("cycle\r\n%1").arg(n));
                for (const Button &b : window(id).buttons)
                    if (b.effect == Effect::Fill || b.effect == Effect::MakeScript || b.effect == Effect::OpenBeside)
                        QTest::mouseClick(app.control<QAbstractButton>(id, b.name), Qt::LeftButton);
                app.registry().show(id);
                app.closeByTitleBar(id);
                Harness::flushDeletes();
                QVERIFY2(!app.exists(id), qPrintable(windowName(id)));
                QVERIFY(!app.ended());
            }
        }
        // The main menu itself: closing it alone ends the program.
        for (int n = 0; n < cycles; ++n) {
            Harness app;
            app.start();
            app.closeByTitleBar(WindowId::MainMenu);
            QVERIFY(app.ended());
        }
    }
};

QTEST_MAIN(RandomWalk)
#include "tst_randomwalk.moc"
