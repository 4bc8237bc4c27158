#pragma once

#include <array>

#include <algorithm>
#include <span>
#include <string_view>

#include "script/rows.h"
#include "shell/registry.h"
#include "widgets/formrow.h"
#include "widgets/placement.h"
#include "windows/windowbutton.h"

namespace kestrune {

// A form window as data. A part is the rows one button writes into one
// box; the window is its parts, the buttons, boxes, notes and rules of its
// own, its size and its Tab rule.

struct FormPart {
    std::span<const FormRow> rows;
    ButtonPlace button;
    // The box it writes into; none: its script goes to the display window.
    std::string_view box = {};
    // Tab reaches its button only after the next part's fields.
    bool buttonAfterNextPart = false;
};

// A script box and what a screen reader calls it.
struct BoxAt {
    Place place;
    std::u16string_view holds;
};

// A caption of the window's own, outside the rows; a note wraps its text
// at word boundaries inside its box. A screen reader says it with what it
// explains: the window as it opens, or the controls named, as each takes
// the focus.
struct NoteAt {
    Place place;
    std::u16string_view text;
    bool wraps = false;
    bool explainsWindow = false;
    std::array<std::string_view, 2> explains{};
};

// A vertical rule, one pixel wide, from the window's top down to
// shortOfFoot twips above its foot.
struct RuleAt {
    std::string_view name;
    int left = 0;
    int shortOfFoot = 0;
};

// The order Tab visits the controls in. Each part's fields go row by row
// (RowForm::fieldsInTabOrder); the buttons in their reading order
// (sortForReading).
enum class TabRule {
    FieldsThenButtons, // every part's fields, then every button, then the boxes
    ButtonsThenFields, // every button, then every part's fields
    PartByPart,        // each part's fields and its button, then the boxes, then the window's buttons
};

struct FormTable {
    WindowId id;
    script::KeySource keys;
    std::span<const FormPart> parts;
    std::span<const WindowButton> buttons;
    std::span<const BoxAt> boxes = {};
    std::span<const NoteAt> notes = {};
    std::span<const RuleAt> rules = {};
    int width = 0;   // the client area's, twips
    int footing = 0; // how far the client area's foot lies below its lowest control
    TabRule tab = TabRule::FieldsThenButtons;
    ButtonOrder buttonOrder = ButtonOrder::RowByRow;

    // The foot of the lowest control: a row's label or field, a button, a
    // box or a note.
    constexpr int lowest() const
    {
        int foot = 0;
        for (const FormPart &part : parts) {
            for (const FormRow &row : part.rows)
                foot = std::max(foot, row.bottom());
            foot = std::max(foot, part.button.place().bottom());
        }
        for (const WindowButton &b : buttons)
            foot = std::max(foot, b.button.place().bottom());
        for (const BoxAt &b : boxes)
            foot = std::max(foot, b.place.bottom());
        for (const NoteAt &n : notes)
            foot = std::max(foot, n.place.bottom());
        return foot;
    }
    constexpr ClientArea area() const { return {width, lowest() + footing}; }
};

// Any form window, built from its table. A part's button writes its rows
// into its box, or hands them to the display window and hides this one.
// What a screen reader calls a part's button where its caption is not its
// own (the Advanced window's five Make Advanced): the caption and the
// part's headings, and its place among the parts that share those
// headings. Empty where the caption alone tells the button apart.
QString partButtonName(const FormTable &table, const FormPart &part);

class FormWindow : public ManagedWindow
{
    Q_OBJECT
public:
    FormWindow(const FormTable &table, WindowRegistry &owner);
};

} // namespace kestrune
