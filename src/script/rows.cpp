/*
 * Writes a window's text from its rows without knowing any widget: textOf is asked for each text
 * by object name. render() makes one owned string per row through line(), then passes views of
 * them to join().
 */
#include "script/rows.h"

#include <vector>

namespace kestrune::script {

Text line(const Row &row, KeySource keys, const TextOf &textOf)
{
    // A row without the label, index -1, uses its own text even under KeySource::Captions. A skill
    // row thus opens with nothing, and its first field supplies the key.
    const auto key = [&](int label, TextView own) {
        return keys == KeySource::Captions && label >= 0 ? textOf(row.labels[std::size_t(label)].place.name) : own;
    };
    const TextView open = key(row.openLabel, row.open);
    const TextView close = key(row.closeLabel, row.close);

    const int n = row.fieldCount();
    std::array<TextView, 3> values;
    // Room for one separator too many: "CAN=" with "1" and "2" reserves 4 + 2 * 2 = 8 and writes
    // 7.
    std::size_t size = open.size() + close.size();
    for (int i = 0; i < n; ++i) {
        values[std::size_t(i)] = textOf(row.fields[std::size_t(i)].place.name);
        size += values[std::size_t(i)].size() + row.separator.size();
    }

    Text out;
    out.reserve(size);
    out.append(open);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out.append(row.separator);
        out.append(values[std::size_t(i)]);
    }
    out.append(close);
    return out;
}

Text render(std::span<const Row> rows, KeySource keys, const TextOf &textOf)
{
    std::vector<Text> lines;
    lines.reserve(rows.size());
    for (const Row &row : rows)
        lines.push_back(line(row, keys, textOf));
    // These views point into lines, which must stay alive and unchanged until join() returns.
    const std::vector<TextView> views(lines.begin(), lines.end());
    return join(views);
}

Text join(std::span<const TextView> lines)
{
    std::size_t size = 0;
    for (TextView l : lines)
        size += l.size() + lineBreak.size();

    Text out;
    out.reserve(size);
    // The break goes before every line but the first, so none trails the last.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.append(lineBreak);
        out.append(lines[i]);
    }
    return out;
}

} // namespace kestrune::script
