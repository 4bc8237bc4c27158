/*
 * Hands the script layer pointers to the rows' own lines, in row order, so no line is copied.
 */
#include "widgets/formrow.h"

#include <vector>

namespace kestrune {

script::Text writeRows(std::span<const FormRow> rows, script::KeySource keys, const script::TextOf &textOf)
{
    std::vector<const script::Line *> lines;
    lines.reserve(rows.size());
    for (const FormRow &row : rows)
        lines.push_back(&row.line);
    return script::render(lines, keys, textOf);
}

} // namespace kestrune
