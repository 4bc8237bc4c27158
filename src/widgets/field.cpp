#include "widgets/field.h"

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
    // Where the next insertion goes: the selection it replaces, or the cursor.
    const auto remember = [this] {
        if (hasSelectedText()) {
            editStart = selectionStart();
            editLength = selectionLength();
        } else {
            editStart = cursorPosition();
            editLength = 0;
        }
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, remember);
    connect(this, &QLineEdit::selectionChanged, this, remember);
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
