#pragma once

#include "generators/rowform.h"
#include "shell/registry.h"

namespace kestrune {

class ScriptBox;

// The Humans & Animals window: a character definition in two parts, each
// from its own column of rows and written into its own box on this window.
// Make Script P1 and P2 each replace only their own box; the window stays.
class CharacterWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit CharacterWindow(WindowRegistry &registry);

private:
    RowForm part1, part2;
    ScriptBox *box1, *box2;
};

ManagedWindow *makeCharacterWindow(WindowRegistry &registry);

} // namespace kestrune
