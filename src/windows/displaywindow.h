#pragma once

#include "shell/registry.h"

namespace kestrune {

class Announcer;
class ScriptBox;

// Where an item window's script is shown, to be read, edited and copied out.
class DisplayWindow : public ManagedWindow
{
    Q_OBJECT
public:
    explicit DisplayWindow(WindowRegistry &owner);

    // Replaces the whole text.
    void receiveScript(const QString &text) override;

private:
    ScriptBox *box = nullptr;
    Announcer *announcer = nullptr;
};

} // namespace kestrune
