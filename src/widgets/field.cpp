#include "widgets/field.h"

#include <QInputMethodEvent>
#include <QValidator>

namespace kestrune {

// Every change to a QLineEdit's text passes its validator, whichever way it
// came (keys, paste, drop, input method, setText, undo). The validator knows
// the text it last let through and where the user's edit point was (the
// selection, or the cursor), so it can tell what was inserted: of that it
// keeps only what comes before the first line break, and nothing that was
// already in the field is lost. A change that is no insertion at the edit
// point, a setText, keeps the first line of the new text.
class Field::FirstLineOnly : public QValidator
{
public:
    explicit FirstLineOnly(Field *field)
        : QValidator(field)
        , field(field)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (Field::hasLineBreak(input)) {
            const qsizetype start = std::min<qsizetype>(field->editStart, accepted.size());
            const qsizetype removed = std::min<qsizetype>(field->editLength, accepted.size() - start);
            const qsizetype tail = accepted.size() - start - removed;
            const qsizetype inserted = input.size() - start - tail;
            if (inserted >= 0 && QStringView(input).left(start) == QStringView(accepted).left(start)
                && QStringView(input).right(tail) == QStringView(accepted).right(tail)) {
                const qsizetype kept = firstBreak(QStringView(input).mid(start, inserted));
                input.remove(start + kept, inserted - kept);
                pos = int(start + kept);
            } else {
                input.truncate(firstBreak(input));
                pos = int(input.size());
            }
        }
        accepted = input;
        return Acceptable;
    }

private:
    static qsizetype firstBreak(QStringView text)
    {
        qsizetype i = 0;
        while (i < text.size() && !Field::isLineBreak(text[i]))
            ++i;
        return i;
    }

    Field *field;
    mutable QString accepted;
};

Field::Field(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FirstLineOnly(this));
    connect(this, &QLineEdit::cursorPositionChanged, this, &Field::rememberEditPoint);
    connect(this, &QLineEdit::selectionChanged, this, &Field::rememberEditPoint);
}

// Where the next insertion goes: the selection it replaces, or the cursor.
void Field::rememberEditPoint()
{
    if (holdEditPoint)
        return;
    if (hasSelectedText()) {
        editStart = selectionStart();
        editLength = selectionLength();
    } else {
        editStart = cursorPosition();
        editLength = 0;
    }
}

// An input method's commit moves the cursor past the inserted text before
// the validator sees it; the edit point stays where the commit goes.
void Field::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->replacementLength() > 0 && !hasSelectedText()) {
        editStart = cursorPosition() + event->replacementStart();
        editLength = event->replacementLength();
    }
    holdEditPoint = true;
    QLineEdit::inputMethodEvent(event);
    holdEditPoint = false;
    rememberEditPoint();
}

bool Field::isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool Field::hasLineBreak(const QString &text)
{
    for (QChar c : text)
        if (isLineBreak(c))
            return true;
    return false;
}

} // namespace kestrune
