#include "windows/helpwindow.h"

#include <QLabel>

#include "base/strings.h"
#include "widgets/placement.h"

namespace kestrune {
namespace {

// The author's note. It wraps at word boundaries within the label.
const char16_t helpNote[] =
    u"I made Kestrune because many people have trouble writing scripts, and I "
    u"had grown tired of helping them one by one. As far as I know there is no "
    u"better program of its kind on the web yet. Kestrune was made on "
    u"22 December 2026.\n"
    u"\n"
    u"Please send errors and questions to ask@kestrune.example.\n"
    u"\n"
    u"I take no responsibility for any damage to your computer that comes from "
    u"using this program. Every example script in it was taken from an existing "
    u"server script file.\n"
    u"\n"
    u"Kestrune is free and will stay free, because advice is only advice when "
    u"it is free.\n"
    u"\n"
    u"Happy scripting,\n"
    u"the Kestrune developers";

} // namespace

HelpWindow::HelpWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::Help, owner)
{
    setClientArea(this, {4680, 3090});
    // The note takes no focus, so a screen reader reads it as the window's
    // description, spoken after the title as the window opens.
    const QLabel *note = addNote(this, {"Label1", 0, 0, 4575, 3015}, qstr(helpNote));
    setAccessibleDescription(note->text());
    closeOnEscape();
}

} // namespace kestrune
