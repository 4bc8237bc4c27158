// The item definition windows, row by row as they stand on screen and
// line by line as they are written. Positions in twips.

#include "windows/formtables.h"

namespace kestrune {

using namespace script;

namespace {

// The Armour window holds its keys itself. Its hit points are one value.
constexpr FormRow armourRows[] = {
    head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 1080, 1095}, {"Label2", u"]", 2160}),
    key(360, {"Label4", u"ID="}, {"Text2", 1080, 1095}),
    key(720, {"Label3", u"NAME="}, {"Text3", 1080, 1095}),
    key(1080, {"Label5", u"REQSTR="}, {"Text4", 1080, 1095}),
    key(1440, {"Label6", u"WEIGHT="}, {"Text5", 1080, 1095}),
    fixed(1920, {"Label7", u"ON=@CREATE", 600}),
    key(2280, {"Label8", u"COLOR="}, {"Text6", 1080, 1095}),
    key(2640, {"Label9", u"HITPOINTS="}, {"Text7", 1080, 1095}),
    key(3240, {"Label10", u"CATEGORY="}, {"Text8", 1200, 975}),
    key(3600, {"Label11", u"SUBSECTION="}, {"Text9", 1200, 975}),
    key(3960, {"Label12", u"DESCRIPTION="}, {"Text10", 1200, 975}),
};

// The Weapons window reads every key, bracket and fixed line from its
// labels when Make Script is pressed.
constexpr FormRow weaponsRows[] = {
    head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 1080, 1215}, {"Label2", u"]", 2280}),
    key(360, {"Label3", u"DEFNAME="}, {"Text2", 1080, 1215}),
    key(720, {"Label4", u"ID="}, {"Text3", 1080, 1215}),
    key(1080, {"Label5", u"NAME="}, {"Text4", 1080, 1215}),
    key(1440, {"Label6", u"RESOURCES="}, {"Text5", 1080, 1215}),
    fixed(1800, {"Label7", u"ON=@CREATE", 720}),
    range(2160, {"Label8", u"HITPOINTS={"}, {"Text6", 1080, 375}, {"Text7", 1560, 375}, {"Label9", u"}", 1920}),
    key(2520, {"Label10", u"COLOR="}, {"Text8", 1080, 1215}),
    range(2880, {"Label11", u"DAMAGE={"}, {"Text9", 1080, 375}, {"Text10", 1560, 375}, {"Label12", u"}", 1920}),
    key(3240, {"Label13", u"CATEGORY="}, {"Text11", 1200, 1095}),
    key(3600, {"Label14", u"SUBSECTION="}, {"Text12", 1200, 1095}),
    key(3960, {"Label15", u"DESCRIPTION="}, {"Text13", 1200, 1095}),
};

// The Potions window also reads its keys from its labels.
constexpr FormRow potionsRows[] = {
    head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 960, 1095}, {"Label2", u"]", 2040}),
    key(360, {"Label3", u"ID="}, {"Text2", 960, 1095}),
    key(720, {"Label4", u"NAME="}, {"Text3", 960, 1095}),
    fixed(1080, {"Label5", u"TYPE=T_POTION", 480}),
    key(1440, {"Label6", u"TDATA1="}, {"Text4", 960, 1095}),
    key(1800, {"Label7", u"RESOURCES="}, {"Text5", 1200, 975}),
    key(2160, {"Label8", u"SKILLMAKE="}, {"Text6", 1080, 1095}),
    fixed(2520, {"Label9", u"ON=@CREATE", 480}),
    key(2880, {"Label10", u"MORE1="}, {"Text7", 840, 1215}),
    range(3240, {"Label11", u"MORE2={"}, {"Text8", 840, 375}, {"Text9", 1320, 375}, {"Label12", u"}", 1680}),
};

// The Items window holds its keys itself: it writes RESOURCE= without the S
// under a label that reads RESOURCES=, and it has no ON=@CREATE line.
constexpr FormRow itemsRows[] = {
    head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 1080, 1215}, {"Label2", u"]", 2280}),
    key(360, {"Label4", u"ID="}, {"Text2", 1080, 1215}),
    key(720, {"Label3", u"DEFNAME="}, {"Text3", 1080, 1215}),
    key(1080, {"Label5", u"RESOURCES="}, {"Text4", 1080, 1215}, u"RESOURCE="),
    key(1440, {"Label6", u"SKILLMAKE="}, {"Text5", 1080, 1215}),
    key(1800, {"Label7", u"WEIGHT="}, {"Text6", 1080, 1215}),
    key(2160, {"Label8", u"CATEGORY="}, {"Text7", 1080, 1215}),
    key(2520, {"Label9", u"SUBSECTION="}, {"Text8", 1080, 1215}),
    key(2880, {"Label10", u"DESCRIPTION="}, {"Text9", 1200, 1095}),
};

// Make Script writes every row; Cancel goes back to the main menu, Exit
// ends the program. Each window's foot lies a little below its Exit button
// (15, 15, 30 and 0 twips), as each was designed.
constexpr ButtonPlace makeScript(int left, int top, int width, int height)
{
    return {"Command1", u"Make Script", left, top, width, height};
}
constexpr WindowButton cancelButton(int left, int top, int width, int height)
{
    return {{"Command2", u"Cancel", left, top, width, height}, ButtonAction::Open, WindowId::MainMenu};
}
constexpr WindowButton exitButton(int left, int top, int width, int height)
{
    return {{"Command3", u"Exit", left, top, width, height}, ButtonAction::End};
}

constexpr FormPart armourParts[] = {{armourRows, makeScript(0, 4320, 1095, 375)}};
constexpr WindowButton armourButtons[] = {cancelButton(1080, 4320, 1095, 375), exitButton(0, 4680, 2175, 375)};
constexpr FormPart weaponsParts[] = {{weaponsRows, makeScript(0, 4320, 1215, 495)}};
constexpr WindowButton weaponsButtons[] = {cancelButton(1200, 4320, 1215, 495), exitButton(0, 4800, 2415, 495)};
constexpr FormPart potionsParts[] = {{potionsRows, makeScript(0, 3600, 1095, 495)}};
constexpr WindowButton potionsButtons[] = {cancelButton(1080, 3600, 1095, 495), exitButton(0, 4080, 2175, 495)};
constexpr FormPart itemsParts[] = {{itemsRows, makeScript(0, 3240, 1215, 495)}};
constexpr WindowButton itemsButtons[] = {cancelButton(1200, 3240, 1215, 495), exitButton(0, 3720, 2415, 495)};

} // namespace

constinit const FormTable armourTable{
    .id = WindowId::Armour, .keys = KeySource::Program, .parts = armourParts, .buttons = armourButtons,
    .width = 2220, .footing = 15,
};

// Unlike its sisters, the Weapons window starts on its Make Script button.
constinit const FormTable weaponsTable{
    .id = WindowId::Weapons, .keys = KeySource::Captions, .parts = weaponsParts, .buttons = weaponsButtons,
    .width = 2430, .footing = 15, .tab = TabRule::ButtonsThenFields,
};

constinit const FormTable potionsTable{
    .id = WindowId::Potions, .keys = KeySource::Captions, .parts = potionsParts, .buttons = potionsButtons,
    .width = 2175, .footing = 30,
};

constinit const FormTable itemsTable{
    .id = WindowId::Items, .keys = KeySource::Program, .parts = itemsParts, .buttons = itemsButtons,
    .width = 2415, .footing = 0,
};

} // namespace kestrune
