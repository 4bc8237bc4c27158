#pragma once

#include <span>

#include "script/rows.h"
#include "shell/registry.h"
#include "widgets/placement.h"

namespace kestrune {

class ScriptBox;

// A part of the character definition: its rows, the button that writes
// them and the box they are written into, with what a screen reader calls
// that box.
struct CharacterPart {
    std::span<const script::Row> rows;
    ButtonPlace button;
    script::Place box;
    std::u16string_view boxName;
};

// The window's parts: the first, left of the rule, and the second.
extern const std::span<const CharacterPart> characterParts;

// The Humans & Animals window: a character definition in two parts, each
// from its own column of rows and written into its own box on this window.
// Make Script P1 and P2 each replace only their own box; the window stays.
class CharacterWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit CharacterWindow(WindowRegistry &owner);

};

} // namespace kestrune
