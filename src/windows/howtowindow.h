#pragma once

#include <span>
#include <string_view>

#include "shell/registry.h"
#include "widgets/placement.h"

namespace kestrune {

class ScriptBox;

// One topic of the keyword reference: its button and the lines it shows.
struct HowToTopic {
    ButtonPlace button;
    std::span<const std::u16string_view> lines;
    // What a screen reader calls the button where its caption is no word
    // a voice would say.
    std::u16string_view spoken = {};
};
// Every topic, in the order of the buttons' numbers, which is the Tab order
// (howtowindow.cpp); the tests take the window's buttons from here.
extern const std::span<const HowToTopic> howToTopicTable;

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
