/*
 * Assembles lines from views and returns owned strings, so a result stays valid after its inputs
 * are gone. The line kinds with values only choose the arguments for line(), which does the
 * joining; join() then puts the finished lines together.
 */
#include "generators/script.h"

namespace kestrune::script {

Text line(TextView open, std::span<const TextView> values, TextView separator, TextView close)
{
    // Counts one separator per value, one more than is written. "HITPOINTS={", "10", "20", "}"
    // reserves 11 + 1 + 2 * 3 = 18 and writes 17.
    std::size_t size = open.size() + close.size();
    for (TextView v : values)
        size += v.size() + separator.size();

    Text out;
    out.reserve(size);
    out.append(open);
    // With no values the loop is skipped and the line is open followed directly by close.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.append(values[i]);
    }
    out.append(close);
    return out;
}

Text head(TextView open, TextView value, TextView close)
{
    const TextView values[] = {value};
    return line(open, values, {}, close);
}

Text key(TextView key, TextView value)
{
    const TextView values[] = {value};
    return line(key, values, {}, {});
}

Text fixed(TextView text)
{
    return Text(text);
}

Text range(TextView key, TextView low, TextView high, TextView close)
{
    const TextView values[] = {low, high};
    return line(key, values, rangeSeparator, close);
}

Text pair(TextView key, TextView first, TextView second)
{
    const TextView values[] = {first, second};
    return line(key, values, pairSeparator, {});
}

Text free(TextView value)
{
    return Text(value);
}

Text join(std::span<const Text> lines)
{
    // Reserves one line break too many, which only costs spare capacity. No lines give an empty
    // text.
    std::size_t size = 0;
    for (const Text &l : lines)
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

Text join(std::initializer_list<Text> lines)
{
    return join(std::span<const Text>(lines.begin(), lines.size()));
}

} // namespace kestrune::script
