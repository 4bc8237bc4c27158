/*
 * Shows a short explanation of a script keyword when its button is pressed. The texts are constant
 * arrays of lines, and a table pairs each with a button's caption and position. The constructor
 * walks that table once, making the buttons, connecting them and collecting the Tab order as it
 * goes. A press joins the topic's lines, puts them in the one shared box and then has the
 * announcer speak the box's summary. Adding a topic therefore means adding an array and a table
 * entry, with no change to the constructor.
 */
#include "windows/howtowindow.h"

#include <QLabel>

#include <span>
#include <string_view>

#include "base/strings.h"
#include "script/rows.h"
#include "widgets/announcer.h"
#include "widgets/commandbutton.h"
#include "widgets/placement.h"
#include "widgets/scriptbox.h"

namespace kestrune {
namespace {

// The keyword reference: one topic per button. Every topic but "." starts
// with its keyword, held here, not read from the button. The texts are the
// program's own, spelling and all.

using Lines = std::span<const std::u16string_view>;

// Each array element is one line of the topic. Neighbouring literals with no comma between them
// are one element, split only to keep the source narrow: SRC has two elements, the keyword and one
// long sentence. A comma added at the split would break the sentence into two lines.
constexpr std::u16string_view src[] = {
    u"SRC",
    u"SRC is the player, so if you type 'SRC.SAY I Am learning to script' in a script then 'I am learning to "
    u"script' will appear above the players head.",
};
// Script samples are elements of their own, so that they stand on separate lines as they would in
// a script: here the trigger, then the line under it.
constexpr std::u16string_view say[] = {
    u"SAY",
    u"SAY is what is what an object will say when something happens, for instance",
    u"ON=@DAMAGE",
    u"SRC.SAY You will pay for that foul evil doer!",
};
constexpr std::u16string_view act[] = {
    u"ACT",
    u"ACT is the account of a player which is fairly explanatory, It could be used like this,",
    u"SRC.ACT.EQUIP",
    u"which means that when sumthing happens to this object the players account file will autoamticaly load it "
    u"onto the players body",
};
// The explanation is a single element made of four literals. Joining literals adds nothing between
// them, so each one but the last ends with its own space.
constexpr std::u16string_view sysmessage[] = {
    u"SYSMESSAGE",
    u"SYSMESSAGE is a system message that appears at the side of the screen, You know when u mine and you dclick a "
    u"shovel or pickaxe a message says 'Where would you like to mine?' well thats what this does used very much like "
    u"SAY just instead of text appearing above the players head it appears on the side of their screen so only they "
    u"can see it.",
};
// The last line begins with a space.
constexpr std::u16string_view newitem[] = {
    u"NEWITEM",
    u"When this is triggered a new item will be created, so if i type,",
    u"SRC.NEWITEM=i_fish stakes",
    u"SRC.ACT.EQUIP/SRC.ACT.BOUNCE",
    u" That means that means that the item will be created and equiped or on bounce will automatically appear in "
    u"the players bag",
};
constexpr std::u16string_view equip[] = {
    u"EQUIP",
    u"When this is entered into a script what ever it is will be equipped when the trigger (as in ON=@DCLICK "
    u"ON=@TIMER) has taken place whatever it is, is equiped, fairly simple",
};
constexpr std::u16string_view bounce[] = {
    u"BOUNCE",
    u"BOUNCE doesnt actually mean bounce like a ball it actually means put in backpack, so items wehn dclicked can "
    u"be told to go into the players backpack. so SRC.ACT.BOUNCE would mean that when whatever happened to this "
    u"item it would go into the players backpack without question, (I ADVISE! that you make sure your item is "
    u"movable by anybody, or; like in sum shards i've been in, you end up picking up a special potion which u cnt "
    u"drink cause u cant pick it up thus no good to anyone)",
};
// Four elements: the keyword, the explanation, the sample line and what that sample looks like in
// the game.
constexpr std::u16string_view emote[] = {
    u"EMOTE",
    u"Is used the same as SYSMESSAGE and SAY, only it adds * at each side of the message and i think it ads You See "
    u"as well, eg",
    u"SRC.EMOTE <SRC.NAME>Shout YAHOOOOO",
    u"would look like in game *You see Blob Shout YAHOOOO",
};
constexpr std::u16string_view consume[] = {
    u"CONSUME",
    u"means that the item will consume something like another item when its dclick or when sumthing else happens "
    u"to it, you can have as many consumes as you like, However to make the item check for *example* 100 gold then "
    u"if it cant find it say a message and not give the player anything, then if it can find it and cunsumes it, "
    u"the player gets given an item (player doesnt have to get an item or anything completely upto you)",
};
constexpr std::u16string_view color[] = {
    u"COLOR",
    u"basically means that when whatever happens to something it changes color, please note tht where players are "
    u"concerned it might be a plan to make the player go back to his/her normal color after a period of time or when "
    u"sumthing happens to the item, *example* if they drop it on the floor.",
};
constexpr std::u16string_view attr[] = {
    u"ATTR",
    u"basically gives an item or player attributes that they wouldnt normly have, but instead of setting it in axis "
    u"every time the script will automatically do it",
};
// The word "example" alone in its literal still belongs to the sentence before it; the sample line
// starts the next element.
constexpr std::u16string_view go[] = {
    u"GO",
    u"means that the player will go ot the given co-ords when something happens to him/her or the item. so as an "
    u"example",
    u"SRC.GO 1974,1938,0",
    u"that can be used under ON=@DCLICK and just about every other trigger",
};
constexpr std::u16string_view flags[] = {
    u"FLAGS",
    u"These are the same thing as ATTRIBUTES aka ATTR except you use numbers (found in axis) instead of words. so to "
    u"freeze its 00000004 etc",
};
// The last three elements are one script read downwards: the trigger, the words it listens for and
// the command they run.
constexpr std::u16string_view move[] = {
    u"MOVE",
    u"ya all know (well shoudl do) how a ship works on Brelvor, you say ' TURN LEFT' it changes direction and goes "
    u"left, this is the trigger used to do it, so on a boat 'TURN LEFT' would look like in a script *without to much "
    u"detail*",
    u"ON=@SAY",
    u"ON=TURN LEFT",
    u"move l",
};
// No keyword line: it starts with its explanation.
constexpr std::u16string_view dot[] = {
    u"I feel stupid for writing this because its so basic, however i know some bugger will forget it, and have a go "
    u"at my program (calling it nasty name, that kinda thing hurts my feeling j/k) and email me saying it has a "
    u"problem. the '.' Is always inbetween........ well for instance",
    u"SRC and SAY so it looks like this",
    u"SRC.SAY",
    u"simple to do and if i get one email about my prog not working right, the poor person who sent me it will be "
    u"sent a nice lil reply saying the use of a '.'",
};

// In the order of the buttons' numbers, which is the Tab order: the row
// under the box first, then the row above it.
constexpr HowToTopic topics[] = {
    {{"Command1", u"SRC", 0, 5640, 495, 375}, src},
    {{"Command2", u"SAY", 480, 5640, 495, 375}, say},
    {{"Command3", u"ACT", 960, 5640, 495, 375}, act},
    {{"Command4", u"SYSMESSAGE", 1440, 5640, 1215, 375}, sysmessage},
    {{"Command5", u"NEWITEM", 2640, 5640, 975, 375}, newitem},
    {{"Command6", u"EQUIP", 3600, 5640, 615, 375}, equip},
    {{"Command7", u"BOUNCE", 4200, 5640, 855, 375}, bounce},
    {{"Command8", u"EMOTE", 0, 1080, 735, 375}, emote},
    {{"Command9", u"CONSUME", 720, 1080, 975, 375}, consume},
    {{"Command10", u"COLOR", 1680, 1080, 735, 375}, color},
    {{"Command11", u"ATTR", 2400, 1080, 615, 375}, attr},
    {{"Command12", u"GO", 3000, 1080, 375, 375}, go},
    {{"Command13", u"FLAGS", 3360, 1080, 735, 375}, flags},
    {{"Command14", u"MOVE", 4080, 1080, 615, 375}, move},
    {{"Command15", u".", 4680, 1080, 375, 375}, dot, u"full stop"},
};

// The pieces form one literal with no line breaks of its own, so where the lines break on screen
// is left to the wrapping note that shows it.
const QString explanation = QStringLiteral(
    "Ok the reason this part of the program is a damn sight more complex than any of the rest of it, is because "
    "its designed for the more advanced scripters, however i knowing how it feels to be new to this. Have decided "
    "to write a small basic so that you can perhaps see a little of how this in this section can be done.");

} // namespace

// The span refers to the topics array and copies nothing; the array has static storage, so the
// span stays valid for as long as the program runs. The extern declaration in the header is what
// makes this const name visible outside this file.
const std::span<const HowToTopic> howToTopicTable{topics};

HowToWindow::HowToWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::HowTo, owner)
{
    // The heights add up from the top: the note ends at 975, the upper buttons run from 1080 to
    // 1455, the box from 1560 to 5535 and the lower buttons from 5640 to 6015, with 105 twips
    // between neighbours. Within a row each button overlaps the next by 15 twips, and both rows
    // end at 5055, the window's width. Changing one button's width means moving those to its
    // right.
    setClientArea(this, {5055, 6015});
    // The explanation takes no focus: a screen reader says it after the
    // title as the window opens.
    setAccessibleDescription(addNote(this, {"Label1", 0, 0, 5055, 975}, explanation)->text());
    // Kept as a member because the click handlers reach it through this. No topic is put in it
    // here, so the first press supplies the first one.
    box = addScriptBox(this, {"Text1", 0, 1560, 5055, 3975}, QStringLiteral("Keyword explanation"));

    // A topic's button keeps the focus; the announcer tells a screen reader
    // what the box now holds.
    auto *announcer = new Announcer(this);
    QList<QWidget *> order;
    // Table order does double duty: it is the order in which the buttons are created and the order
    // in which they join the Tab list.
    for (const HowToTopic &topic : howToTopicTable) {
        CommandButton *button = addButton(this, topic.button);
        // Only the "." topic sets a spoken name, "full stop"; the others leave it empty and keep
        // their caption.
        if (!topic.spoken.empty())
            button->setAccessibleName(qstr(topic.spoken));
        // Capturing topic by reference is sound because it names an element of the static table,
        // not a copy that ends with the loop. With this as the context object, Qt drops the
        // connection when the window is destroyed.
        connect(button, &QPushButton::clicked, this,
                [this, &topic, announcer] {
                    // The text is joined again at each press and takes the place of the topic
                    // shown before, so topics do not pile up in the box.
                    box->setScript(QString::fromStdU16String(script::join(topic.lines)));
                    // Comes after setScript, so that the summary describes the new topic and not
                    // the previous one.
                    announcer->announce(box->summary());
                });
        order.append(button);
    }
    // The box comes after all fifteen buttons, so it is the sixteenth Tab stop.
    order.append(box);
    chainTabOrder(order);
    // The first entry is the SRC button, the leftmost in the row under the box, so the window
    // opens with the focus there and not in the upper row.
    order.first()->setFocus();
    closeOnEscape();
}

} // namespace kestrune
