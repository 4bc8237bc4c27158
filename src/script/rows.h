#pragma once

// The rows a script-writing window is made of, and the text they write.
// Plain C++, no Qt: a window builds its labels and fields from a table of
// rows and, when its button is pressed, hands their texts back here.
//
// Every line is one shape: an opening text, the row's field values joined by
// a separator, a closing text. The line kinds below are that shape with parts
// left out. Nothing is trimmed, escaped or checked. Lines are joined by CR LF,
// with nothing before the first line and nothing after the last.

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

// Where a control stands: its object name, position and size in twips.
struct Place {
    std::string_view name;
    int left = 0, top = 0, width = 0, height = 0;
};

// Labels in a row are 255 twips high, fields 285. A label of width 0 gets
// the room up to the next control in its row.
inline constexpr int labelHeight = 255;
inline constexpr int fieldHeight = 285;

// A label or a field as a row's table gives it: the row gives the top.
struct LabelAt {
    std::string_view name;
    TextView caption;
    int left = 0;
};
struct FieldAt {
    std::string_view name;
    int left = 0;
    int width = 0;
    TextView initial = {};
};

struct RowLabel {
    Place place;
    TextView caption;
};
struct RowField {
    Place place;
    TextView initial;
};

// Where a line's opening and closing texts come from.
enum class KeySource {
    Program,  // the row's own texts
    Captions, // the captions of the row's labels, read when the button is pressed
};

struct Row {
    std::array<RowLabel, 2> labels{}; // an empty name: no label
    std::array<RowField, 3> fields{}; // in output order; an empty name: no field
    int openLabel = -1;            // the label whose caption opens the line
    int closeLabel = -1;           // the label whose caption closes it
    TextView open, separator, close;
    // What a screen reader calls the row's fields, where no label names them.
    TextView spoken = {};

    constexpr int labelCount() const
    {
        int n = 0;
        while (n < 2 && !labels[std::size_t(n)].place.name.empty())
            ++n;
        return n;
    }
    constexpr int fieldCount() const
    {
        int n = 0;
        while (n < 3 && !fields[std::size_t(n)].place.name.empty())
            ++n;
        return n;
    }
};

// The line kinds, as rows at a given top. A program-held text that differs
// from its label's caption is given as the last argument; otherwise the
// caption is the text.
namespace detail {
constexpr RowLabel label(int top, const LabelAt &l)
{
    return {{l.name, l.left, top, 0, labelHeight}, l.caption};
}
constexpr RowField field(int top, const FieldAt &f)
{
    return {{f.name, f.left, top, f.width, fieldHeight}, f.initial};
}
constexpr TextView orCaption(TextView own, const LabelAt &l)
{
    return own.empty() ? l.caption : own;
}
} // namespace detail

// open + value + close: "[ITEMDEF " + name + "]"
constexpr Row head(int top, LabelAt open, FieldAt value, LabelAt close, TextView ownOpen = {})
{
    using namespace detail;
    return {{label(top, open), label(top, close)}, {field(top, value)}, 0, 1,
            orCaption(ownOpen, open), {}, close.caption};
}

// key + value: "ID=" + value
constexpr Row key(int top, LabelAt key, FieldAt value, TextView ownKey = {})
{
    using namespace detail;
    return {{label(top, key)}, {field(top, value)}, 0, -1, orCaption(ownKey, key), {}, {}};
}

// a text alone: "ON=@CREATE"
constexpr Row fixed(int top, LabelAt text, TextView ownText = {})
{
    using namespace detail;
    return {{label(top, text)}, {}, 0, -1, orCaption(ownText, text), {}, {}};
}

// a field's text alone, as typed: a trigger block's body line
constexpr Row value(int top, FieldAt value)
{
    return {{}, {detail::field(top, value)}, -1, -1, {}, {}, {}};
}

// key + low + " " + high + close: "HITPOINTS={" + low + " " + high + "}"
constexpr Row range(int top, LabelAt key, FieldAt low, FieldAt high, LabelAt close)
{
    using namespace detail;
    return {{label(top, key), label(top, close)}, {field(top, low), field(top, high)}, 0, 1,
            key.caption, rangeSeparator, close.caption};
}

// key + first + "," + second: "CAN=" + a + "," + b. The comma label only
// shows the comma.
constexpr Row pair(int top, LabelAt key, FieldAt first, LabelAt comma, FieldAt second)
{
    using namespace detail;
    return {{label(top, key), label(top, comma)}, {field(top, first), field(top, second)}, 0, -1,
            key.caption, pairSeparator, {}};
}

// A skill line has no key label: its first field holds the skill's key and
// brace. name + " " + low + " " + high + close.
constexpr Row skill(int top, FieldAt name, FieldAt low, FieldAt high, LabelAt close, TextView spoken)
{
    using namespace detail;
    return {{label(top, close)}, {field(top, name), field(top, low), field(top, high)}, -1, 0,
            {}, rangeSeparator, close.caption, spoken};
}

// The text a control of the window shows, by its object name: a field's
// value, a label's caption. The view must stay valid until render returns.
using TextOf = std::function<TextView(std::string_view name)>;

// One row's line.
Text line(const Row &row, KeySource keys, const TextOf &textOf);
// The rows' lines, joined by CR LF.
Text render(std::span<const Row> rows, KeySource keys, const TextOf &textOf);
// Lines joined by CR LF.
Text join(std::span<const TextView> lines);

} // namespace kestrune::script
