#pragma once

#include <span>

#include "script/rows.h"
#include "shell/registry.h"
#include "widgets/rowform.h"

namespace kestrune {

class ScriptBox;

// The two columns of rows: the first part, left of the rule, and the second.
extern const std::span<const script::Row> characterPart1;
extern const std::span<const script::Row> characterPart2;

// The Humans & Animals window: a character definition in two parts, each
// from its own column of rows and written into its own box on this window.
// Make Script P1 and P2 each replace only their own box; the window stays.
class CharacterWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit CharacterWindow(WindowRegistry &owner);

private:
    RowForm part1, part2;
    ScriptBox *box1, *box2;
};

} // namespace kestrune
