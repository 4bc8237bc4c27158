#include "widgets/rowform.h"

#include <QLabel>

#include <deque>
#include <map>
#include <utility>

#include "base/strings.h"
#include "widgets/field.h"
#include "widgets/placement.h"

namespace kestrune {

// A screen reader calls a field by the label that opens its row, and a
// trigger's body field by its heading and its line, "ON=@EQUIP line 2";
// the label labels a row's only field, the heading its first line. Each
// field of a range or a pair is called by the key and its place,
// "HITPOINTS={ (1 of 2)", and a skill row's by the row and what the field
// holds, "First skill, name": the label labels neither, or a screen reader
// would call the first by the key alone.
// Where rows share that caption across the window (the three restock
// items' "ITEM="), the label would name them all alike: their fields are
// called by the caption and their place among the fields it opens,
// "ITEM= (2 of 3)", as a range's second field is, and the label is no
// field's. Where triggers share a heading, each trigger is called by the
// heading and its place among them, "ON=@DCLICK (2 of 2) line 1", and the
// heading labels no line.
void addRows(QWidget *parent, std::span<const std::span<const FormRow>> parts)
{
    struct Sharing {
        int rows = 0, fields = 0, named = 0, headings = 0;
    };
    std::map<TextView, Sharing> byCaption;
    for (std::span<const FormRow> rows : parts)
        for (const FormRow &row : rows)
            if (!row.openCaption().empty()) {
                Sharing &caption = byCaption[row.openCaption()];
                ++caption.rows;
                caption.fields += row.fieldCount();
            }
    const auto sharing = [&](TextView caption) -> Sharing * {
        const auto found = byCaption.find(caption);
        return found != byCaption.end() && found->second.rows > 1 ? &found->second : nullptr;
    };

    for (std::span<const FormRow> rows : parts) {
        // The trigger the body lines below belong to, and their count.
        QLabel *heading = nullptr;
        QString trigger;
        bool headingShared = false;
        int line = 0;
        // A fixed line that heads no trigger ("ON=@CREATE"), said with the
        // field of the line after it.
        QString fixedLine;
        for (const FormRow &row : rows) {
            std::array<QLabel *, 2> labels{};
            QLabel *opening = nullptr;
            for (int i = 0; i < row.labelCount(); ++i) {
                const RowLabel &label = row.labels[std::size_t(i)];
                labels[std::size_t(i)] = addLabel(parent, label.place, qstr(label.caption));
                if (!row.line.openLabel.empty() && label.place.name == row.line.openLabel)
                    opening = labels[std::size_t(i)];
            }
            const int n = row.fieldCount();
            if (n == 0) {
                heading = opening;
                line = 0;
                const TextView caption = row.openCaption();
                fixedLine = qstr(caption);
                Sharing *shared = sharing(caption);
                headingShared = shared != nullptr;
                trigger = shared ? QStringLiteral("%1 (%2 of %3)").arg(qstr(caption)).arg(++shared->headings).arg(shared->rows)
                                 : qstr(caption);
                continue;
            }
            const bool bodyLine = row.labelCount() == 0 && row.spoken.empty() && heading;
            const QString after = bodyLine ? QString() : std::exchange(fixedLine, {});
            Sharing *shared = bodyLine ? nullptr : sharing(row.openCaption());
            const QString stem = !row.spoken.empty() ? qstr(row.spoken) : qstr(row.openCaption());
            Field *first = nullptr;
            for (int i = 0; i < n; ++i) {
                const RowField &place = row.fields[std::size_t(i)];
                Field *field = addField(parent, place.place, qstr(place.initial));
                if (bodyLine) {
                    field->setAccessibleName(QStringLiteral("%1 line %2").arg(trigger).arg(++line));
                } else if (const TextView part = row.parts[std::size_t(i)]; !part.empty()) {
                    field->setAccessibleName(QStringLiteral("%1, %2").arg(stem, qstr(part)));
                } else {
                    const int of = shared ? shared->fields : n;
                    const int at = shared ? ++shared->named : i + 1;
                    field->setAccessibleName(of == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(at).arg(of));
                }
                if (!first)
                    first = field;
            }
            // What the line writes that no field holds: the fixed line
            // before it, a head's closing "]".
            QStringList around;
            if (!after.isEmpty())
                around << QStringLiteral("after the line %1").arg(after);
            if (n == 1 && !row.line.closeLabel.empty())
                around << QStringLiteral("followed by %1").arg(qstr(row.line.close));
            if (!around.isEmpty())
                first->setAccessibleDescription(around.join(QStringLiteral(", ")));
            if (bodyLine && line == 1 && !headingShared)
                heading->setBuddy(first);
            else if (!bodyLine && opening && !shared && n == 1)
                opening->setBuddy(first);
        }
    }
}

RowForm::RowForm(const QWidget *parent, std::span<const FormRow> rows, script::KeySource keys)
    : rows(rows)
    , keys(keys)
    , parent(parent)
{
}

QString RowForm::script() const
{
    // The controls' texts, held while the script layer reads them: a deque
    // moves none of them as it grows, so every view handed out stays valid
    // however many texts the rows read.
    std::deque<QString> held;
    const auto textOf = [&](std::string_view name) -> std::u16string_view {
        const QWidget *control = child(parent, name);
        if (const auto *field = qobject_cast<const Field *>(control))
            held.push_back(field->text());
        else
            held.push_back(static_cast<const QLabel *>(control)->text());
        return textView(held.back());
    };
    return QString::fromStdU16String(writeRows(rows, keys, textOf));
}

QList<QWidget *> RowForm::fieldsInTabOrder() const
{
    QList<QWidget *> order, run;
    for (const FormRow &row : rows) {
        if (!row.tabByNumber && !run.isEmpty()) {
            sortByNumber(run);
            order += std::exchange(run, {});
        }
        for (int i = 0; i < row.fieldCount(); ++i)
            (row.tabByNumber ? run : order).append(child(parent, row.line.fields[std::size_t(i)]));
    }
    sortByNumber(run);
    return order + run;
}

} // namespace kestrune
