#include "widgets/rowform.h"

#include <QLabel>

#include "base/strings.h"
#include "widgets/field.h"
#include "widgets/placement.h"

namespace kestrune {

RowForm::RowForm(QWidget *parent, std::span<const script::Row> rows, script::KeySource keys)
    : rows(rows)
    , keys(keys)
    , parent(parent)
{
    for (const script::Row &row : rows) {
        std::array<QLabel *, 2> labels{};
        for (int i = 0; i < row.labelCount(); ++i) {
            const script::RowLabel &label = row.labels[std::size_t(i)];
            labels[std::size_t(i)] = addLabel(parent, label.place, qstr(label.caption));
        }
        const int n = row.fieldCount();
        const QString stem = !row.spoken.empty() ? qstr(row.spoken)
                             : row.openLabel >= 0 ? qstr(row.labels[std::size_t(row.openLabel)].caption)
                                                  : QString();
        Field *first = nullptr;
        for (int i = 0; i < n; ++i) {
            const script::RowField &place = row.fields[std::size_t(i)];
            Field *field = addField(parent, place.place, qstr(place.initial));
            field->setAccessibleName(n == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(i + 1).arg(n));
            if (!first)
                first = field;
        }
        if (row.openLabel >= 0 && first)
            labels[std::size_t(row.openLabel)]->setBuddy(first);
    }
}

QString RowForm::script() const
{
    // The controls' texts, held while the script layer reads them.
    std::vector<QString> held;
    const auto textOf = [&](std::string_view name) -> std::u16string_view {
        const QWidget *control = child(parent, name);
        if (const auto *field = qobject_cast<const Field *>(control))
            held.push_back(field->text());
        else
            held.push_back(static_cast<const QLabel *>(control)->text());
        return textView(held.back());
    };
    held.reserve(rows.size() * 5);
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
