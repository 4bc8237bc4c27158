#pragma once

#include <QList>
#include <QString>

#include <span>
#include <vector>

#include "generators/rows.h"

class QLabel;
class QWidget;

namespace kestrune {

class Field;

// Builds a window's rows from their table and assembles the window's text
// from the same table.
class RowForm
{
public:
    RowForm(QWidget *parent, std::span<const Row> rows, KeySource keys);

    // The rows' lines, joined by CR LF, from the fields' current texts.
    QString script() const;

    // The fields in the order of the numbers in their names.
    QList<QWidget *> fieldsByNumber() const;

private:
    struct Built {
        const Row *row;
        std::array<QLabel *, 2> labels{};
        std::array<Field *, 3> fields{};
    };
    std::vector<Built> built;
    KeySource keys;
};

} // namespace kestrune
