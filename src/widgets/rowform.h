#pragma once

#include <QList>
#include <QString>

#include <span>

#include "script/rows.h"
#include "widgets/formrow.h"

class QWidget;

namespace kestrune {

// Builds the labels and fields of a window's rows, part by part, and names
// each field for a screen reader (rowform.cpp says how).
void addRows(QWidget *parent, std::span<const std::span<const FormRow>> parts);

// One part's rows as the controls that show them: writes the rows' text
// from what those controls show now.
class RowForm
{
public:
    RowForm(const QWidget *parent, std::span<const FormRow> rows, script::KeySource keys);

    // The rows' lines, joined by CR LF, from the fields' current texts (and,
    // where the keys are the captions, the labels' current captions).
    QString script() const;

    // The fields in Tab order: row by row, each row's fields in its line's
    // order, but a run of rows marked tabByNumber by the numbers in their
    // fields' names.
    QList<QWidget *> fieldsInTabOrder() const;

private:
    std::span<const FormRow> rows;
    script::KeySource keys;
    const QWidget *parent;
};

} // namespace kestrune
