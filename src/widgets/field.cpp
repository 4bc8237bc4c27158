#include "widgets/field.h"

#include <QValidator>

namespace kestrune {
namespace {

// Every change to a QLineEdit's text passes its validator, whichever way it
// came (keys, paste, drop, input method, setText, undo). The validator keeps
// the text it last let through; what differs from it is what was inserted,
// and of that only the part before the first line break is kept, so nothing
// that was already in the field is lost.
class FirstLineOnly : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (Field::hasLineBreak(input)) {
            const qsizetype limit = std::min(input.size(), accepted.size());
            qsizetype prefix = 0;
            while (prefix < limit && input[prefix] == accepted[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < limit - prefix
                   && input[input.size() - 1 - suffix] == accepted[accepted.size() - 1 - suffix])
                ++suffix;

            // The accepted text holds no break, so every break is in the middle.
            QStringView inserted = QStringView(input).mid(prefix, input.size() - prefix - suffix);
            qsizetype cut = 0;
            while (cut < inserted.size() && !Field::isLineBreak(inserted[cut]))
                ++cut;
            input = input.left(prefix) + inserted.left(cut).toString() + input.right(suffix);
            pos = int(prefix + cut);
        }
        accepted = input;
        return Acceptable;
    }

private:
    mutable QString accepted;
};

} // namespace

Field::Field(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FirstLineOnly(this));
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
