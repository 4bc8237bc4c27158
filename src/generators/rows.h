#pragma once

// The rows a generator window is made of. Each row names its labels and
// fields, where they stand (twips), and the output line it makes, so one
// table gives both the layout and the text of a window.
//
// A line is open + values joined by separator + close (see script.h). Where a
// window takes its keys from its label captions, open and close are the
// captions of the labels named by openLabel and closeLabel, read when the
// button is pressed; where the program holds its keys, they are open and close.

#include <array>
#include <span>
#include <string_view>

namespace kestrune {

enum class KeySource {
    Program,  // the program's own texts
    Captions, // the captions of the row's labels, read at click time
};

struct LabelPlace {
    std::string_view name;
    std::u16string_view caption;
    int left = 0;
};

struct FieldPlace {
    std::string_view name;
    int left = 0;
    int width = 0;
    std::u16string_view initial = {};
};

struct Row {
    int top = 0;
    std::array<LabelPlace, 2> labels{}; // an empty name: no label
    std::array<FieldPlace, 3> fields{}; // in output order; an empty name: no field
    int openLabel = -1;                // the label whose caption opens the line
    int closeLabel = -1;               // the label whose caption closes it
    std::u16string_view open, separator, close;
    // What a screen reader calls the row's fields, where no label names them.
    std::u16string_view spoken = {};

    constexpr int labelCount() const { return labels[1].name.empty() ? (labels[0].name.empty() ? 0 : 1) : 2; }
    constexpr int fieldCount() const
    {
        int n = 0;
        while (n < 3 && !fields[std::size_t(n)].name.empty())
            ++n;
        return n;
    }
};

// The line kinds as rows. A program-held text that differs from its label's
// caption is given as the last argument; otherwise the caption is the text.
namespace rows {

constexpr std::u16string_view orCaption(std::u16string_view own, const LabelPlace &label)
{
    return own.empty() ? label.caption : own;
}

// open + value + close
constexpr Row head(int top, LabelPlace open, FieldPlace value, LabelPlace close, std::u16string_view ownOpen = {})
{
    return Row{top, {open, close}, {value}, 0, 1, orCaption(ownOpen, open), {}, close.caption};
}

// key + value
constexpr Row key(int top, LabelPlace key, FieldPlace value, std::u16string_view ownKey = {})
{
    return Row{top, {key}, {value}, 0, -1, orCaption(ownKey, key), {}, {}};
}

// a text alone
constexpr Row fixed(int top, LabelPlace text, std::u16string_view ownText = {})
{
    return Row{top, {text}, {}, 0, -1, orCaption(ownText, text), {}, {}};
}

// key + low + " " + high + close
constexpr Row range(int top, LabelPlace key, FieldPlace low, FieldPlace high, LabelPlace close)
{
    return Row{top, {key, close}, {low, high}, 0, 1, key.caption, u" ", close.caption};
}

// key + first + "," + second; the comma label only shows the comma.
constexpr Row pair(int top, LabelPlace key, FieldPlace first, LabelPlace comma, FieldPlace second)
{
    return Row{top, {key, comma}, {first, second}, 0, -1, key.caption, u",", {}};
}

// A skill line has no key label: its first field holds the skill's key and
// brace. name + " " + low + " " + high + close.
constexpr Row skill(int top, FieldPlace name, FieldPlace low, FieldPlace high, LabelPlace close,
                    std::u16string_view spoken)
{
    return Row{top, {close}, {name, low, high}, -1, 0, {}, u" ", close.caption, spoken};
}

} // namespace rows
} // namespace kestrune
