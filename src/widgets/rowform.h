#pragma once

#include <QList>
#include <QString>

#include <span>
#include <vector>

#include "script/rows.h"

class QLabel;
class QWidget;

namespace kestrune {

// A window's rows as controls: builds the labels and fields of a table of
// rows, and writes the rows' text from what those controls show now.
class RowForm
{
public:
    RowForm(QWidget *parent, std::span<const script::Row> rows, script::KeySource keys);

    // The rows' lines, joined by CR LF, from the fields' current texts (and,
    // where the keys are the captions, the labels' current captions).
    QString script() const;

    // The fields in the order of the numbers in their names.
    QList<QWidget *> fieldsByNumber() const;

private:
    std::span<const script::Row> rows;
    script::KeySource keys;
    QWidget *parent;
};

} // namespace kestrune
