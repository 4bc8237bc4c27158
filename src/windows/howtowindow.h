#pragma once

#include "shell/registry.h"

namespace kestrune {

class ScriptBox;

// The keyword reference, opened from the Advanced window: one button per
// keyword, each showing its topic in the box.
class HowToWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit HowToWindow(WindowRegistry &owner);

private:
    ScriptBox *box = nullptr;
};

} // namespace kestrune
