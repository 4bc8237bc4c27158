// The Humans & Animals window. Its two columns are rows like the item
// windows', and the program holds every key: four of them differ from the
// labels that stand beside their fields. Positions in twips.

#include "windows/formtables.h"

namespace kestrune {

using namespace script;

namespace {

// The first part (Make Script P1), left of the rule: the head down to NPC=.
// The two skill rows have no key label; their first field holds the skill's
// key and brace. Tab visits the skill rows' fields by their numbers,
// Text23 to Text28, not row by row.
constexpr FormRow part1Rows[] = {
    head(0, {"Label1", u"[CHARDEF  "}, {"Text1", 1080, 2415}, {"Label2", u"]", 3480}, u"[CHARDEF "),
    key(360, {"Label3", u"DEFNAME="}, {"Text2", 1080, 2415}),
    key(720, {"Label4", u"NAME="}, {"Text3", 1080, 2415}),
    key(1080, {"Label5", u"ID="}, {"Text4", 1080, 2415}),
    key(1440, {"Label6", u"SOUND="}, {"Text5", 1080, 2415}),
    key(1800, {"Label7", u"ICON="}, {"Text6", 1080, 2415}),
    key(2280, {"Label8", u"DAMAGE="}, {"Text7", 1080, 2415}),
    key(2640, {"Label9", u"ARMOR="}, {"Text8", 1080, 2415}, u"ARMOUR="),
    key(3000, {"Label10", u"RESOURCES="}, {"Text9", 1080, 2415}),
    pair(3480, {"Label11", u"CAN="}, {"Text10", 600, 1335}, {"Label12", u",", 1920}, {"Text11", 2160, 1335}),
    key(3840, {"Label13", u"FOODTYPE="}, {"Text12", 1080, 2415}),
    key(4200, {"Label14", u"SHELTER="}, {"Text13", 1080, 2415}),
    key(4560, {"Label15", u"DESIRES="}, {"Text14", 1080, 2415}),
    key(4920, {"Label16", u"AVERSIONS="}, {"Text15", 1080, 2415}),
    fixed(5280, {"Label17", u"ON=@Create", 1320}, u"ON=@CREATE"),
    key(5520, {"Label18", u"COLOR="}, {"Text16", 1080, 2415}),
    range(5880, {"Label19", u"STR={"}, {"Text17", 600, 615}, {"Text18", 1320, 615}, {"Label20", u"}", 1920}),
    range(6240, {"Label21", u"DEX={"}, {"Text19", 600, 615}, {"Text20", 1320, 615}, {"Label22", u"}", 1920}),
    range(6600, {"Label23", u"INT={"}, {"Text21", 600, 615}, {"Text22", 1320, 615}, {"Label24", u"}", 1920}),
    tabByNumber(skill(7200, {"Text25", 0, 1335, u"PARRYING={"}, {"Text26", 1560, 855, u"15.0"},
                      {"Text23", 2640, 855, u"30.0"}, {"Label26", u"}", 3480}, u"First skill")),
    tabByNumber(skill(7560, {"Text24", 0, 1335, u"HIDING={"}, {"Text27", 1560, 855, u"60"},
                      {"Text28", 2640, 855, u"40"}, {"Label27", u"}", 3480}, u"Second skill")),
    key(7920, {"Label28", u"NPC="}, {"Text29", 600, 1815}),
};

// The second part (Make Script P2), right of the rule: fame and karma, the
// restock trigger with its three items (the third ITEM= label is Label70)
// and the three lines every definition ends with.
constexpr FormRow part2Rows[] = {
    range(120, {"Label29", u"FAME={", 3720}, {"Text30", 4560, 735}, {"Text31", 5400, 735}, {"Label30", u"}", 6120}),
    range(480, {"Label31", u"KARMA={", 3720}, {"Text32", 4560, 735}, {"Text33", 5400, 735}, {"Label32", u"}", 6120}),
    fixed(840, {"Label33", u"ON=@NPCRestock", 4440}, u"ON=@NPCRESTOCK"),
    key(1200, {"Label34", u"ITEM=", 3720}, {"Text34", 4320, 1935}),
    key(1560, {"Label35", u"ITEM=", 3720}, {"Text35", 4320, 1935}),
    key(1920, {"Label70", u"ITEM=", 3720}, {"Text36", 4320, 1935}),
    key(2400, {"Label37", u"CATEGORY=", 3720}, {"Text37", 4920, 1575}),
    key(2760, {"Label38", u"SUBSECTION=", 3720}, {"Text38", 4920, 1575}),
    key(3120, {"Label39", u"DESCRIPTION=", 3720}, {"Text39", 4920, 1575}),
};

constexpr FormPart parts[] = {
    {part1Rows, {"Command1", u"Make Script P1", 4200, 3600, 1215, 495}, "Text40"},
    {part2Rows, {"Command4", u"Make Script P2", 5400, 3600, 1215, 495}, "Text41"},
};

constexpr BoxAt boxes[] = {
    {{"Text40", 6720, 0, 3615, 4335}, u"Part 1 script"},
    {{"Text41", 6720, 4440, 3615, 2055}, u"Part 2 script"},
};

constexpr WindowButton buttons[] = {
    {{"Command3", u"Exit", 4200, 4080, 1215, 495}, ButtonAction::End},
    {{"Command2", u"Cancel", 5400, 4080, 1215, 495}, ButtonAction::Open, WindowId::MainMenu},
};

constexpr NoteAt notes[] = {
    // The hint is said with the boxes it explains, each skill's name.
    {{"Label25", 0, 6960, 3495, labelHeight}, u"Put a skill in the box so it looks like:PARRYING={ ", false, false,
     {"Text25", "Text24"}},
};

// The rule between the two columns, on the 3600 line, stopping 75 twips
// above the window's foot.
constexpr RuleAt rules[] = {{"Line1", 3600, 75}};

} // namespace

// Every field, part 1's then part 2's, then the buttons column by column,
// then the two boxes. The window's foot lies 30 twips below its lowest row.
constinit const FormTable characterTable{
    .id = WindowId::Animals, .keys = KeySource::Program, .parts = parts, .buttons = buttons,
    .boxes = boxes, .notes = notes, .rules = rules, .width = 10380, .footing = 30,
    .tab = TabRule::FieldsThenButtons, .buttonOrder = ButtonOrder::ColumnByColumn,
};

} // namespace kestrune
