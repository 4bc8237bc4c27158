/*
 * Builds a window's labels and fields from its table and keeps, for each row, pointers to the
 * widgets made from it. script() later walks those records in table order, reads the widgets'
 * current texts and lets script::line and script::join put them together. The table therefore
 * decides both what is shown and what is written.
 */
#include "generators/rowform.h"

#include <QLabel>

#include "generators/script.h"
#include "widgets/field.h"
#include "widgets/layout.h"
#include "widgets/twips.h"

namespace kestrune {
RowForm::RowForm(QWidget *parent, std::span<const Row> rows, KeySource keySource)
    : keys(keySource)
{
    built.reserve(rows.size());
    for (const Row &row : rows) {
        // Only the row's address is kept, so the table must outlive the form.
        Built b{&row};
        for (int i = 0; i < row.labelCount(); ++i) {
            const LabelPlace &label = row.labels[std::size_t(i)];
            b.labels[std::size_t(i)] = addLabel(parent, qstr(label.name), qstr(label.caption), label.left, row.top);
        }
        const int n = row.fieldCount();
        // The spoken text wins over the opening label's caption; a row with neither gets an empty
        // stem.
        const QString stem = !row.spoken.empty() ? qstr(row.spoken)
                                                 : row.openLabel >= 0 ? qstr(row.labels[std::size_t(row.openLabel)].caption)
                                                                      : QString();
        for (int i = 0; i < n; ++i) {
            const FieldPlace &place = row.fields[std::size_t(i)];
            auto *field = new Field(parent);
            field->setObjectName(qstr(place.name));
            field->setGeometry(twipsRect(place.left, row.top, place.width, fieldHeight));
            field->setText(qstr(place.initial));
            // A lone field takes the stem as it is. The second of two fields under the caption
            // "CAN=" is called "CAN= (2 of 2)".
            field->setAccessibleName(n == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(i + 1).arg(n));
            b.fields[std::size_t(i)] = field;
        }
        // A buddy can be one widget only, so a row with several fields ties its label to the
        // first.
        if (row.openLabel >= 0 && n > 0)
            b.labels[std::size_t(row.openLabel)]->setBuddy(b.fields[0]);
        built.push_back(b);
    }
}

QString RowForm::script() const
{
    std::vector<script::Text> lines;
    lines.reserve(built.size());
    // Owns the field texts that the views in parts point into, so no element may change until
    // line() has copied them.
    std::array<QString, 3> values;
    for (const Built &b : built) {
        const Row &row = *b.row;
        // Under KeySource::Captions a label index of -1 still falls back to the row's own text.
        // The caption goes into the caller's holder because the returned view points into it and
        // would dangle if the string were local here.
        const auto text = [&](int label, std::u16string_view own, QString &holder) {
            if (keys == KeySource::Captions && label >= 0) {
                holder = b.labels[std::size_t(label)]->text();
                return textView(holder);
            }
            return own;
        };
        QString openCaption, closeCaption;
        const std::u16string_view open = text(row.openLabel, row.open, openCaption);
        const std::u16string_view close = text(row.closeLabel, row.close, closeCaption);

        const int n = row.fieldCount();
        std::array<std::u16string_view, 3> parts;
        for (int i = 0; i < n; ++i) {
            values[std::size_t(i)] = b.fields[std::size_t(i)]->text();
            parts[std::size_t(i)] = textView(values[std::size_t(i)]);
        }
        // line() returns a copy, so values can be overwritten for the next row.
        lines.push_back(script::line(open, std::span(parts.data(), std::size_t(n)), row.separator, close));
    }
    return QString::fromStdU16String(script::join(lines));
}

QList<QWidget *> RowForm::fieldsByNumber() const
{
    QList<QWidget *> fields;
    // Slots a row does not use stay null and are skipped.
    for (const Built &b : built)
        for (Field *f : b.fields)
            if (f)
                fields.append(f);
    sortByNumber(fields);
    return fields;
}

} // namespace kestrune
