#pragma once

// What the user should see, written down once more, apart from the code
// that builds the windows: every window's fields and their first texts, its
// output boxes, its buttons and what each does, the lines each button
// writes (the item windows' and the How To topics' from support/expected.h,
// the Advanced and Humans & Animals windows' from support/forms.h, which
// the other tests share), and the rules for showing, hiding,
// discarding and ending. The random walk holds the program against this
// after every action.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "shell/windowid.h"
#include "support/expected.h"
#include "support/forms.h"
#include "support/layout.h"

namespace kestrune::walk {

// What a button does.
enum class Effect {
    Open,       // shows its target, then hides its own window
    OpenBeside, // shows its target; its own window stays
    End,        // Exit: the program ends at once
    MakeScript, // an item window: shows the display window, hides its own, sets the display's text
    ToMenu,     // Cancel, Make Another Script: shows the main menu, hides its own window
    Fill,       // replaces one box of its own window with its lines
};

// A line of output: literal text, where <N> stands for the text of field TextN.
struct Button {
    QString name;
    Effect effect;
    WindowId target = WindowId::MainMenu;
    QStringList lines = {}; // MakeScript, Fill
    QString box = {};       // Fill
    bool literal = false; // the lines hold no <N>
};

struct Window {
    WindowId id;
    QStringList fields;              // single-line fields
    QMap<QString, QString> initial;  // first texts of the fields that have one
    QStringList boxes;               // multi-line output boxes
    QList<Button> buttons;
};

// The window with the fields its buttons' lines write: TextN for each <N>
// they hold, in the order of N. Every field is written somewhere; a number
// no line holds is no field (it may be a box's).
inline Window withFieldsOfItsLines(Window w)
{
    std::set<int> numbers;
    for (const Button &b : w.buttons)
        if (!b.literal)
            expected::fillIn(b.lines, [&numbers](int n) {
                numbers.insert(n);
                return QString();
            });
    w.fields.clear();
    for (int n : numbers)
        w.fields << QStringLiteral("Text%1").arg(n);
    return w;
}

// A window made of parts (support/forms.h): each part's button fills its
// box with the part's lines; its fields start with their first texts; its
// other buttons are OTHERS.
inline Window fromForm(const expected::Form &form, const QList<Button> &others)
{
    Window w{form.id, {}, {}, form.boxes(), {}};
    for (const expected::FormPart &part : form.parts) {
        w.buttons.append({part.button.name, Effect::Fill, {}, part.lines(), part.box});
        for (const expected::FormRow &row : part.rows) {
            const QList<int> numbers = row.numbers();
            for (qsizetype i = 0; i < numbers.size() && i < row.fields.size(); ++i)
                if (!row.fields[i].initial.isEmpty())
                    w.initial.insert(QStringLiteral("Text%1").arg(numbers[i]), row.fields[i].initial);
        }
    }
    w.buttons += others;
    return withFieldsOfItsLines(w);
}

inline const std::vector<Window> &windows()
{
    static const std::vector<Window> all = [] {
        std::vector<Window> w;
        const auto item = [](WindowId id, QStringList lines) {
            return withFieldsOfItsLines({id, {}, {}, {},
                                         {{"Command1", Effect::MakeScript, WindowId::Display, lines},
                                          {"Command2", Effect::ToMenu},
                                          {"Command3", Effect::End}}});
        };
        w.push_back({WindowId::MainMenu, {}, {}, {},
                     {{"Command1", Effect::Open, WindowId::Armour},
                      {"Command2", Effect::Open, WindowId::Weapons},
                      {"Command3", Effect::Open, WindowId::Potions},
                      {"Command4", Effect::Open, WindowId::Items},
                      {"Command5", Effect::Open, WindowId::Advanced},
                      {"Command6", Effect::Open, WindowId::Animals},
                      {"Command7", Effect::OpenBeside, WindowId::About},
                      {"Command8", Effect::OpenBeside, WindowId::Help},
                      {"Command9", Effect::End}}});
        for (const auto &[id, lines] : expected::itemWindowLines)
            w.push_back(item(id, lines));
        w.push_back({WindowId::Help, {}, {}, {}, {}});
        w.push_back(fromForm(expected::advancedForm(), {{"Command6", Effect::OpenBeside, WindowId::HowTo},
                                                        {"Command7", Effect::End},
                                                        {"Command8", Effect::ToMenu}}));
        {
            Window howTo{WindowId::HowTo, {}, {}, {"Text1"}, {}};
            for (const auto &[name, lines] : expected::howToTopics)
                howTo.buttons.append({name, Effect::Fill, {}, lines, "Text1", true});
            w.push_back(howTo);
        }
        w.push_back(fromForm(expected::characterForm(), {{"Command3", Effect::End}, {"Command2", Effect::ToMenu}}));
        w.push_back({WindowId::Display, {}, {}, {"Text1"},
                     {{"Command1", Effect::ToMenu},
                      {"Command2", Effect::Fill, {}, {" "}, "Text1", true},
                      {"Command3", Effect::End}}});
        w.push_back({WindowId::About, {}, {}, {}, {}});
        return w;
    }();
    return all;
}

// Where the model of the window is written, for a message.
inline QString modelSource(WindowId id)
{
    if (expected::formOf(id))
        return QStringLiteral("tests/walk/model.h, its parts from ") + expected::layoutSource(id);
    if (!expected::itemLines(id).isEmpty())
        return QStringLiteral("tests/walk/model.h, its lines from tests/support/expected.cpp (itemWindowLines)");
    if (id == WindowId::HowTo)
        return QStringLiteral("tests/walk/model.h, its topics from tests/support/expected.cpp (howToTopics)");
    return QStringLiteral("tests/walk/model.h");
}

// The model's window, or null if it has none of that id.
inline const Window *find(WindowId id)
{
    for (const Window &w : windows())
        if (w.id == id)
            return &w;
    return nullptr;
}

// Found by its id, so the order of the list above means nothing.
inline const Window &window(WindowId id)
{
    if (const Window *w = find(id))
        return *w;
    qFatal("the model has no window %s (%s)", identity(id).name.data(),
           "every window of the window table needs one in walk/model.h");
}

// The lines with each <N> replaced by the text of TextN, in one pass, so a
// value that itself reads <3> stays as typed; joined by CR LF.
inline QString assemble(const QStringList &lines, const QMap<QString, QString> &fields, bool literal)
{
    if (literal)
        return lines.join(QStringLiteral("\r\n"));
    return expected::fillIn(lines, [&](int n) { return fields.value(QStringLiteral("Text%1").arg(n)); });
}

inline bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A single-line field takes of an inserted text what comes before its first
// line break.
inline QString firstLine(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !isLineBreak(text[i]))
        ++i;
    return text.left(i);
}

// How a multi-line box reads back what was put into it: every line break,
// CR LF, CR, LF or a Unicode line or paragraph separator, as CR LF.
inline QString crLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// A field's room, as a single-line box has it.
inline constexpr qsizetype fieldRoom = 32767;

struct WindowState {
    bool exists = false;
    bool visible = false;
    QMap<QString, QString> fields;
    QMap<QString, QString> boxes;
};

// The program as the user should meet it.
class Model
{
public:
    void start()
    {
        *this = Model();
        show(WindowId::MainMenu);
    }

    const WindowState &state(WindowId id) const { return states[std::size_t(id)]; }
    WindowState &state(WindowId id) { return states[std::size_t(id)]; }
    bool ended() const { return hasEnded; }

    QList<WindowId> visible() const
    {
        QList<WindowId> ids;
        for (const WindowIdentity &w : windowTable)
            if (state(w.id).visible)
                ids << w.id;
        return ids;
    }

    void show(WindowId id)
    {
        WindowState &s = state(id);
        if (!s.exists) {
            // Created with its first contents.
            const Window &w = window(id);
            s = WindowState{true, false, {}, {}};
            for (const QString &f : w.fields)
                s.fields[f] = w.initial.value(f);
            for (const QString &b : w.boxes)
                s.boxes[b] = QString();
        }
        s.visible = true;
    }

    void hide(WindowId id) { state(id).visible = false; }

    void press(WindowId id, const Button &b)
    {
        switch (b.effect) {
        case Effect::Open:
            show(b.target);
            hide(id);
            break;
        case Effect::OpenBeside:
            show(b.target);
            break;
        case Effect::End:
            end();
            break;
        case Effect::MakeScript: {
            const QString text = assemble(b.lines, state(id).fields, b.literal);
            show(WindowId::Display);
            hide(id);
            state(WindowId::Display).boxes[QStringLiteral("Text1")] = text;
            break;
        }
        case Effect::ToMenu:
            show(WindowId::MainMenu);
            hide(id);
            break;
        case Effect::Fill:
            state(id).boxes[b.box] = assemble(b.lines, state(id).fields, b.literal);
            break;
        }
    }

    // Closed through its title bar, or the About window gone by its own ways.
    void discard(WindowId id)
    {
        if (!state(id).exists)
            return;
        state(id) = WindowState();
        bool anyLeft = false, anyVisible = false;
        for (const WindowState &s : states) {
            anyLeft = anyLeft || s.exists;
            anyVisible = anyVisible || s.visible;
        }
        // Never running unseen: with windows left but none visible, the
        // main menu comes back, unless it was the main menu that went.
        if (!anyLeft || (!anyVisible && id == WindowId::MainMenu))
            end();
        else if (!anyVisible)
            show(WindowId::MainMenu);
    }

    void end()
    {
        hasEnded = true;
        for (WindowState &s : states)
            s = WindowState();
    }

private:
    std::array<WindowState, windowCount> states{};
    bool hasEnded = false;
};

} // namespace kestrune::walk
