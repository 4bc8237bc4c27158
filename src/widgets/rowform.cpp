#include "widgets/rowform.h"

#include <QLabel>

#include <deque>
#include <map>

#include "base/strings.h"
#include "widgets/field.h"
#include "widgets/placement.h"

namespace kestrune {

RowForm::RowForm(QWidget *parent, std::span<const script::Row> rows, script::KeySource keys)
    : rows(rows)
    , keys(keys)
    , parent(parent)
{
    // A screen reader calls a field by the label that opens its row. Where
    // rows share that caption (the three restock items' "ITEM="), the label
    // would name them all alike: their fields are called by the caption and
    // their place among the fields it opens, "ITEM= (2 of 3)", as a range's
    // second field is, and the label is no field's.
    const auto openCaption = [](const script::Row &row) {
        return row.openLabel >= 0 ? row.labels[std::size_t(row.openLabel)].caption : script::TextView{};
    };
    struct Sharing {
        int rows = 0, fields = 0, named = 0;
    };
    std::map<script::TextView, Sharing> byCaption;
    for (const script::Row &row : rows)
        if (!openCaption(row).empty()) {
            Sharing &caption = byCaption[openCaption(row)];
            ++caption.rows;
            caption.fields += row.fieldCount();
        }

    for (const script::Row &row : rows) {
        std::array<QLabel *, 2> labels{};
        for (int i = 0; i < row.labelCount(); ++i) {
            const script::RowLabel &label = row.labels[std::size_t(i)];
            labels[std::size_t(i)] = addLabel(parent, label.place, qstr(label.caption));
        }
        const int n = row.fieldCount();
        const auto found = byCaption.find(openCaption(row));
        Sharing *shared = found != byCaption.end() && found->second.rows > 1 ? &found->second : nullptr;
        const QString stem = !row.spoken.empty() ? qstr(row.spoken) : qstr(openCaption(row));
        Field *first = nullptr;
        for (int i = 0; i < n; ++i) {
            const script::RowField &place = row.fields[std::size_t(i)];
            Field *field = addField(parent, place.place, qstr(place.initial));
            const int of = shared ? shared->fields : n;
            const int at = shared ? ++shared->named : i + 1;
            field->setAccessibleName(of == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(at).arg(of));
            if (!first)
                first = field;
        }
        if (row.openLabel >= 0 && first && !shared)
            labels[std::size_t(row.openLabel)]->setBuddy(first);
    }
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
    return QString::fromStdU16String(script::render(rows, keys, textOf));
}

QList<QWidget *> RowForm::fieldsByNumber() const
{
    QList<QWidget *> fields;
    for (const script::Row &row : rows)
        for (int i = 0; i < row.fieldCount(); ++i)
            fields.append(child(parent, row.fields[std::size_t(i)].place.name));
    sortByNumber(fields);
    return fields;
}

} // namespace kestrune
