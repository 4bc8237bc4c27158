// The Advanced window: five trigger blocks, each a heading whose caption
// is read when its button is pressed and the body lines under it, written
// as typed, so an empty field gives an empty line. Positions in twips.

#include "windows/formtables.h"

namespace kestrune {

using namespace script;

namespace {

// A trigger's body fields share its
// left edge and width.

constexpr FormRow equipRows[] = {
    fixed(960, {"Label2", u"ON=@EQUIP", 600}),
    value(1320, {"Text1", 0, 2415}),
    value(1680, {"Text2", 0, 2415}),
    value(2040, {"Text3", 0, 2415}),
    fixed(960, {"Label3", u"ON=@UNEQUIP", 3120}),
    value(1320, {"Text4", 2640, 2415}),
    value(1680, {"Text5", 2640, 2415}),
    value(2040, {"Text6", 2640, 2415}),
};
constexpr FormRow dclickRows[] = {
    fixed(3360, {"Label4", u"ON=@DCLICK", 2160}),
    value(3720, {"Text7", 0, 5055}),
    value(4080, {"Text8", 0, 5055}),
    value(4440, {"Text9", 0, 5055}),
    value(4800, {"Text10", 0, 5055}),
};
constexpr FormRow clickRows[] = {
    fixed(5760, {"Label5", u"ON=@CLICK", 2160}),
    value(6240, {"Text11", 0, 5055}),
    value(6600, {"Text12", 0, 5055}),
    value(6960, {"Text13", 0, 5055}),
};
constexpr FormRow timerRows[] = {
    fixed(960, {"Label6", u"ON=@TIMER", 7440}),
    value(1320, {"Text14", 5520, 5055}),
    value(1680, {"Text15", 5520, 5055}),
    value(2040, {"Text16", 5520, 5055}),
};
constexpr FormRow damageRows[] = {
    fixed(3120, {"Label7", u"ON=@DAMAGE", 7440}),
    value(3480, {"Text17", 5520, 5055}),
    value(3840, {"Text18", 5520, 5055}),
    value(4200, {"Text19", 5520, 5055}),
    value(4560, {"Text20", 5520, 5055}),
};

constexpr std::u16string_view makeAdvanced = u"Make Advanced";

// The Equip block writes both the equip and the unequip trigger. Tab
// reaches the Timer block's button only after the Damage block's fields.
constexpr FormPart blocks[] = {
    {equipRows, {"Command1", makeAdvanced, 1920, 2400, 1215, 495}, "Text21"},
    {dclickRows, {"Command2", makeAdvanced, 2160, 5160, 1095, 495}, "Text21"},
    {clickRows, {"Command3", makeAdvanced, 2160, 7320, 1095, 495}, "Text21"},
    {timerRows, {"Command4", makeAdvanced, 7440, 2400, 1215, 495}, "Text21", true},
    {damageRows, {"Command5", makeAdvanced, 7440, 4920, 1215, 495}, "Text21"},
};

constexpr BoxAt boxes[] = {{{"Text21", 5520, 5880, 5055, 1575}, u"Advanced script piece"}};

constexpr WindowButton buttons[] = {
    {{"Command6", u"How To.............", 6360, 7560, 1575, 255}, ButtonAction::OpenBeside, WindowId::HowTo},
    {{"Command7", u"Exit", 7920, 7560, 975, 255}, ButtonAction::End},
    {{"Command8", u"Cancel", 8880, 7560, 975, 255}, ButtonAction::Open, WindowId::MainMenu},
};

// The explanation is said as the window opens, the box's note with the box.
constexpr NoteAt notes[] = {
    {{"Label1", 0, 0, 10575, 615},
     u"This Part of the program is to make anything else (most things are covered) that may be needed, "
     u"like what happens when something is equipped unequipped what message a player will get if "
     u"theydouble click an item etc etc, timers are particurlarly touchy so if they dont work not my "
     u"fault this program is more than capable of creating most things. (please notice \"most\")",
     true, true},
    {{"Label8", 6600, 5640, 0, labelHeight}, u"Your Adv. Script piece will appear here.", false, false, {"Text21"}},
};

} // namespace

// Block by block, each block's fields and then its button; then the box
// and the window's own buttons. The window's foot lies 45 twips below its
// lowest buttons.
constinit const FormTable advancedTable{
    .id = WindowId::Advanced, .keys = KeySource::Captions, .parts = blocks, .buttons = buttons,
    .boxes = boxes, .notes = notes, .width = 10575, .footing = 45, .tab = TabRule::PartByPart,
};

} // namespace kestrune
