#pragma once

// A row of a form window as its table gives it: the labels and fields it
// shows and where they stand, in twips, and the line it writes
// (script/rows.h). Plain C++, no Qt, so the tables stay constant data.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "script/rows.h"

namespace kestrune {

using script::TextView;

// Where a control stands: its object name, position and size in twips.
struct Place {
    std::string_view name;
    int left = 0, top = 0, width = 0, height = 0;

    constexpr int bottom() const { return top + height; }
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

struct FormRow {
    std::array<RowLabel, 2> labels{}; // an empty name: no label
    std::array<RowField, 3> fields{}; // in output order; an empty name: no field
    script::Line line;
    // What a screen reader calls the row's fields, where no label names them.
    TextView spoken = {};
    // Where numbers would not say what each field holds: a word for each,
    // said after the name, "First skill, name".
    std::array<TextView, 3> parts{};
    // Tab visits the fields of a run of rows so marked by the numbers in
    // their names, not row by row.
    bool tabByNumber = false;

    constexpr int labelCount() const
    {
        int n = 0;
        while (n < 2 && !labels[std::size_t(n)].place.name.empty())
            ++n;
        return n;
    }
    constexpr int fieldCount() const { return line.fieldCount(); }
    // The caption of the label that opens the line, if one does.
    constexpr TextView openCaption() const
    {
        for (const RowLabel &l : labels)
            if (!line.openLabel.empty() && l.place.name == line.openLabel)
                return l.caption;
        return {};
    }
    constexpr int bottom() const
    {
        int b = 0;
        for (int i = 0; i < labelCount(); ++i)
            b = std::max(b, labels[std::size_t(i)].place.bottom());
        for (int i = 0; i < fieldCount(); ++i)
            b = std::max(b, fields[std::size_t(i)].place.bottom());
        return b;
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
constexpr FormRow head(int top, LabelAt open, FieldAt value, LabelAt close, TextView ownOpen = {})
{
    using namespace detail;
    return {{label(top, open), label(top, close)}, {field(top, value)},
            {{value.name}, open.name, close.name, orCaption(ownOpen, open), {}, close.caption}};
}

// key + value: "ID=" + value
constexpr FormRow key(int top, LabelAt key, FieldAt value, TextView ownKey = {})
{
    using namespace detail;
    return {{label(top, key)}, {field(top, value)}, {{value.name}, key.name, {}, orCaption(ownKey, key)}};
}

// a text alone: "ON=@CREATE"; in a trigger block, the heading of the value
// rows under it
constexpr FormRow fixed(int top, LabelAt text, TextView ownText = {})
{
    using namespace detail;
    return {{label(top, text)}, {}, {{}, text.name, {}, orCaption(ownText, text)}};
}

// a field's text alone, as typed: a trigger block's body line
constexpr FormRow value(int top, FieldAt value)
{
    return {{}, {detail::field(top, value)}, {{value.name}}};
}

// key + low + " " + high + close: "HITPOINTS={" + low + " " + high + "}"
constexpr FormRow range(int top, LabelAt key, FieldAt low, FieldAt high, LabelAt close)
{
    using namespace detail;
    return {{label(top, key), label(top, close)}, {field(top, low), field(top, high)},
            {{low.name, high.name}, key.name, close.name, key.caption, script::rangeSeparator, close.caption}};
}

// key + first + "," + second: "CAN=" + a + "," + b. The comma label only
// shows the comma.
constexpr FormRow pair(int top, LabelAt key, FieldAt first, LabelAt comma, FieldAt second)
{
    using namespace detail;
    return {{label(top, key), label(top, comma)}, {field(top, first), field(top, second)},
            {{first.name, second.name}, key.name, {}, key.caption, script::pairSeparator}};
}

// A skill line has no key label: its first field holds the skill's key and
// brace. name + " " + low + " " + high + close.
constexpr FormRow skill(int top, FieldAt name, FieldAt low, FieldAt high, LabelAt close, TextView spoken)
{
    using namespace detail;
    return {{label(top, close)}, {field(top, name), field(top, low), field(top, high)},
            {{name.name, low.name, high.name}, {}, close.name, {}, script::rangeSeparator, close.caption}, spoken,
            {u"name", u"lower value", u"upper value"}};
}

// The row, visited by Tab with its marked neighbours by the numbers in
// their fields' names.
constexpr FormRow tabByNumber(FormRow row)
{
    row.tabByNumber = true;
    return row;
}

// The rows' lines, joined by CR LF, from the texts their controls show.
script::Text writeRows(std::span<const FormRow> rows, script::KeySource keys, const script::TextOf &textOf);

} // namespace kestrune
