/*
 * Builds script text by looking up and measuring the pieces first, then appending them to a string
 * reserved once. A batch of lines goes through the single-line writer one at a time, and the
 * results are joined at the end. Nothing is kept between calls.
 */
#include "script/rows.h"

#include <vector>

namespace kestrune::script {

Text line(const Line &line, KeySource keys, const TextOf &textOf)
{
    const auto key = [&](std::string_view label, TextView own) {
        return keys == KeySource::Captions && !label.empty() ? textOf(label) : own;
    };
    const TextView open = key(line.openLabel, line.open);
    const TextView close = key(line.closeLabel, line.close);

    const int n = line.fieldCount();
    std::array<TextView, 3> values;
    std::size_t size = open.size() + close.size();
    for (int i = 0; i < n; ++i) {
        values[std::size_t(i)] = textOf(line.fields[std::size_t(i)]);
        // Counts a separator for each field, one more than gets written: "10" and "20" with " "
        // reserve 6 units and fill 5.
        size += values[std::size_t(i)].size() + line.separator.size();
    }

    Text out;
    out.reserve(size);
    out.append(open);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out.append(line.separator);
        out.append(values[std::size_t(i)]);
    }
    out.append(close);
    return out;
}

Text render(std::span<const Line *const> lines, KeySource keys, const TextOf &textOf)
{
    std::vector<Text> written;
    written.reserve(lines.size());
    for (const Line *l : lines)
        written.push_back(line(*l, keys, textOf));
    // The views point into written, so they are taken only once it has stopped growing.
    const std::vector<TextView> views(written.begin(), written.end());
    return join(views);
}

Text join(std::span<const TextView> lines)
{
    std::size_t size = 0;
    for (TextView l : lines)
        size += l.size() + lineBreak.size();

    Text out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.append(lineBreak);
        out.append(lines[i]);
    }
    return out;
}

} // namespace kestrune::script
