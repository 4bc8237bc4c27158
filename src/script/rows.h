#pragma once

// The lines a script-writing window writes, and the text they make. Plain
// C++, no Qt: a window's rows say which of its controls each line reads,
// and when its button is pressed the window hands their texts back here.
//
// Every line is one shape: an opening text, the values of its fields joined
// by a separator, a closing text. The line kinds (widgets/formrow.h) are
// that shape with parts left out. Nothing is trimmed, escaped or checked.
// Lines are joined by CR LF, with nothing before the first line and
// nothing after the last.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kestrune::script {

using Text = std::u16string;
using TextView = std::u16string_view;

// Between two lines; never before the first or after the last.
inline constexpr TextView lineBreak = u"\r\n";
// What a range line (and a skill line) puts between its values, and a pair line.
inline constexpr TextView rangeSeparator = u" ";
inline constexpr TextView pairSeparator = u",";

// Where a line's opening and closing texts come from.
enum class KeySource {
    Program,  // the line's own texts
    Captions, // the captions of its labels, read when the button is pressed
};

// One line: the controls it reads, by object name, and its own texts.
struct Line {
    std::array<std::string_view, 3> fields{}; // in output order; an empty name: no field
    // The labels whose captions open and close the line where the keys are
    // the captions; an empty name: the line's own text.
    std::string_view openLabel = {}, closeLabel = {};
    TextView open = {}, separator = {}, close = {};

    constexpr int fieldCount() const
    {
        int n = 0;
        while (n < 3 && !fields[std::size_t(n)].empty())
            ++n;
        return n;
    }
};

// The text a control of the window shows, by its object name: a field's
// value, a label's caption. The view must stay valid until the line, or
// the lines, are written.
using TextOf = std::function<TextView(std::string_view name)>;

// One line's text.
Text line(const Line &line, KeySource keys, const TextOf &textOf);
// The lines' texts, joined by CR LF.
Text render(std::span<const Line *const> lines, KeySource keys, const TextOf &textOf);
// Lines joined by CR LF.
Text join(std::span<const TextView> lines);

} // namespace kestrune::script
