#pragma once

#include <span>

#include "script/rows.h"
#include "shell/registry.h"
#include "widgets/placement.h"

namespace kestrune {

class ScriptBox;

// A trigger block: its rows and its Make Advanced button. Each trigger is a
// heading, a fixed row whose caption is read when the button is pressed,
// followed by its body, one value row per line, written as typed, so an
// empty field gives an empty line.
struct TriggerBlock {
    std::span<const script::Row> rows;
    ButtonPlace button;
};

// The window's five blocks, in the order of their buttons' numbers.
extern const std::span<const TriggerBlock> triggerBlocks;
// The one box every block is written into.
extern const script::Place triggerOutput;

// The Advanced window: trigger blocks from the lines the user types, each
// Make Advanced writing its block into the one output box; How To opens the
// keyword reference beside it.
class AdvancedWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit AdvancedWindow(WindowRegistry &owner);

private:
    ScriptBox *output = nullptr;
};

} // namespace kestrune
