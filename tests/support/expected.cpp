/*
 * Builds the text the tests expect a user to read or a screen reader to speak, from fixed tables
 * here and from the layouts and forms of the other support files. An item window's numbered line
 * templates serve twice: fillIn turns them into the script the window writes, and itemFields reads
 * the same numbers to work out what is said of each field. Spoken text is put together from small
 * pieces (button, field, sentence) that spokenTabOrder combines for each kind of window. What is
 * heard after a press goes through announcedFill, then spokenFill, which adds the role and the
 * closing full stop. The tables are constants, so the functions keep no state between calls.
 */
#include "support/expected.h"

#include "support/forms.h"
#include "support/layout.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace kestrune::expected {

// The number in <N> ties a line to field TextN, so changing one moves a value in the script and
// also changes what is said of that field. ON=@CREATE holds no field, so itemFields has it spoken
// with the next one, COLOR=<6>, as "after the line ON=@CREATE".
const QStringList armourLines{
    "[ITEMDEF <1>]", "ID=<2>", "NAME=<3>", "REQSTR=<4>", "WEIGHT=<5>", "ON=@CREATE",
    "COLOR=<6>", "HITPOINTS=<7>", "CATEGORY=<8>", "SUBSECTION=<9>", "DESCRIPTION=<10>"};
// Two lines here hold two fields each. Text9 and Text10 are therefore spoken as "DAMAGE={ (1 of
// 2)" and "DAMAGE={ (2 of 2)", while the closing brace is written to the script but not spoken.
const QStringList weaponsLines{
    "[ITEMDEF <1>]", "DEFNAME=<2>", "ID=<3>", "NAME=<4>", "RESOURCES=<5>", "ON=@CREATE",
    "HITPOINTS={<6> <7>}", "COLOR=<8>", "DAMAGE={<9> <10>}", "CATEGORY=<11>", "SUBSECTION=<12>",
    "DESCRIPTION=<13>"};
// Two separate lines have no field: TYPE=T_POTION is said with TDATA1=<4>, and ON=@CREATE with
// MORE1=<7>.
const QStringList potionsLines{
    "[ITEMDEF <1>]", "ID=<2>", "NAME=<3>", "TYPE=T_POTION", "TDATA1=<4>", "RESOURCES=<5>",
    "SKILLMAKE=<6>", "ON=@CREATE", "MORE1=<7>", "MORE2={<8> <9>}"};
// RESOURCE= is what the script gets for field 4; itemFields replaces it with the label's
// RESOURCES= for speech only, so the two spellings must stay apart.
const QStringList itemsLines{
    "[ITEMDEF <1>]", "ID=<2>", "DEFNAME=<3>", "RESOURCE=<4>", "SKILLMAKE=<5>", "WEIGHT=<6>",
    "CATEGORY=<7>", "SUBSECTION=<8>", "DESCRIPTION=<9>"};

// This table copies the four lists above when the program starts. Objects in one source file are
// built in the order they stand, so the lists must stay above it or it would copy lists not yet
// built.
const QList<std::pair<WindowId, QStringList>> itemWindowLines{
    {WindowId::Armour, armourLines},
    {WindowId::Weapons, weaponsLines},
    {WindowId::Potions, potionsLines},
    {WindowId::Items, itemsLines},
};

// An empty result is how the callers here tell that a window is not an item window, so an entry in
// the table must never have an empty list of lines.
QStringList itemLines(WindowId id)
{
    for (const auto &[window, lines] : itemWindowLines)
        if (window == id)
            return lines;
    return {};
}

int fieldCount(const QStringList &lines)
{
    // Reuses fillIn as the parser, so a field is counted by the same rule by which it is later
    // filled. The filled text is thrown away and only the highest number is kept: weaponsLines
    // gives 13, and lines without a field give 0.
    int highest = 0;
    fillIn(lines, [&highest](int n) {
        highest = std::max(highest, n);
        return QString();
    });
    return highest;
}

QString fillIn(const QStringList &lines, const std::function<QString(int)> &value)
{
    // Values are added to the output and never scanned again, which is what keeps a typed <3> from
    // being taken for a field.
    QStringList out;
    for (const QString &line : lines) {
        QString text;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'<') {
                // In "[ITEMDEF <1>]" the opening mark is at index 9 and the closing one at 11, so
                // one character is taken from index 10 and read as field 1.
                const qsizetype close = line.indexOf(u'>', i);
                bool number = false;
                // Without a closing mark, close is -1 and number stays false; text that is no
                // number, as in <SRC.NAME>, or nothing at all between the marks, also leaves it
                // false. In these cases the mark is copied as ordinary text.
                const int n = close > i ? line.mid(i + 1, close - i - 1).toInt(&number) : 0;
                if (number) {
                    text += value(n);
                    // Moves to the closing mark; the loop's own step then passes it, so in "{<6>
                    // <7>}" copying goes on at the space between the two fields.
                    i = close;
                    continue;
                }
            }
            text += line[i];
        }
        out << text;
    }
    // Joining puts the line break between lines only, so the last line has none after it and an
    // empty list gives an empty string.
    return out.join(QStringLiteral("\r\n"));
}

// The lines of a topic stay apart because announcedFill speaks the first one and counts them all:
// Command1 is heard as "Keyword explanation: SRC, 2 lines". Joining or splitting lines here
// changes that announcement as well as the box's text.
const QList<std::pair<QString, QStringList>> howToTopics = {
    {"Command1", {"SRC",
     "SRC is the player, so if you type 'SRC.SAY I Am learning to script' in a script then 'I am learning to script' will appear above the players head."}},
    {"Command2", {"SAY",
     "SAY is what is what an object will say when something happens, for instance",
     "ON=@DAMAGE",
     "SRC.SAY You will pay for that foul evil doer!"}},
    {"Command3", {"ACT",
     "ACT is the account of a player which is fairly explanatory, It could be used like this,",
     "SRC.ACT.EQUIP",
     "which means that when sumthing happens to this object the players account file will autoamticaly load it onto the players body"}},
    {"Command4", {"SYSMESSAGE",
     "SYSMESSAGE is a system message that appears at the side of the screen, You know when u mine and you dclick a shovel or pickaxe a message says 'Where would you like to mine?' well thats what this does used very much like SAY just instead of text appearing above the players head it appears on the side of their screen so only they can see it."}},
    {"Command5", {"NEWITEM",
     "When this is triggered a new item will be created, so if i type,",
     "SRC.NEWITEM=i_fish stakes",
     "SRC.ACT.EQUIP/SRC.ACT.BOUNCE",
     " That means that means that the item will be created and equiped or on bounce will automatically appear in the players bag"}},
    {"Command6", {"EQUIP",
     "When this is entered into a script what ever it is will be equipped when the trigger (as in ON=@DCLICK ON=@TIMER) has taken place whatever it is, is equiped, fairly simple"}},
    {"Command7", {"BOUNCE",
     "BOUNCE doesnt actually mean bounce like a ball it actually means put in backpack, so items wehn dclicked can be told to go into the players backpack. so SRC.ACT.BOUNCE would mean that when whatever happened to this item it would go into the players backpack without question, (I ADVISE! that you make sure your item is movable by anybody, or; like in sum shards i've been in, you end up picking up a special potion which u cnt drink cause u cant pick it up thus no good to anyone)"}},
    {"Command8", {"EMOTE",
     "Is used the same as SYSMESSAGE and SAY, only it adds * at each side of the message and i think it ads You See as well, eg",
     "SRC.EMOTE <SRC.NAME>Shout YAHOOOOO",
     "would look like in game *You see Blob Shout YAHOOOO"}},
    {"Command9", {"CONSUME",
     "means that the item will consume something like another item when its dclick or when sumthing else happens to it, you can have as many consumes as you like, However to make the item check for *example* 100 gold then if it cant find it say a message and not give the player anything, then if it can find it and cunsumes it, the player gets given an item (player doesnt have to get an item or anything completely upto you)"}},
    {"Command10", {"COLOR",
     "basically means that when whatever happens to something it changes color, please note tht where players are concerned it might be a plan to make the player go back to his/her normal color after a period of time or when sumthing happens to the item, *example* if they drop it on the floor."}},
    {"Command11", {"ATTR",
     "basically gives an item or player attributes that they wouldnt normly have, but instead of setting it in axis every time the script will automatically do it"}},
    {"Command12", {"GO",
     "means that the player will go ot the given co-ords when something happens to him/her or the item. so as an example",
     "SRC.GO 1974,1938,0",
     "that can be used under ON=@DCLICK and just about every other trigger"}},
    {"Command13", {"FLAGS",
     "These are the same thing as ATTRIBUTES aka ATTR except you use numbers (found in axis) instead of words. so to freeze its 00000004 etc"}},
    {"Command14", {"MOVE",
     "ya all know (well shoudl do) how a ship works on Brelvor, you say ' TURN LEFT' it changes direction and goes left, this is the trigger used to do it, so on a boat 'TURN LEFT' would look like in a script *without to much detail*",
     "ON=@SAY",
     "ON=TURN LEFT",
     "move l"}},
    {"Command15", {"I feel stupid for writing this because its so basic, however i know some bugger will forget it, and have a go at my program (calling it nasty name, that kinda thing hurts my feeling j/k) and email me saying it has a problem. the '.' Is always inbetween........ well for instance",
     "SRC and SAY so it looks like this",
     "SRC.SAY",
     "simple to do and if i get one email about my prog not working right, the poor person who sent me it will be sent a nice lil reply saying the use of a '.'"}},
};

// The same text stands again in helpNoteLines, cut where the window breaks it, so an edit here has
// to be made there too. Its breaks are plain LF, unlike the CR LF of the scripts. It ends in a
// letter, so sentence adds a full stop when it is spoken.
const QString helpNote = QStringLiteral(
    "I made Kestrune because many people have trouble writing scripts, and I "
    "had grown tired of helping them one by one. As far as I know there is no "
    "better program of its kind on the web yet. Kestrune was made on "
    "22 December 2026.\n"
    "\n"
    "Please send errors and questions to ask@kestrune.example.\n"
    "\n"
    "I take no responsibility for any damage to your computer that comes from "
    "using this program. Every example script in it was taken from an existing "
    "server script file.\n"
    "\n"
    "Kestrune is free and will stay free, because advice is only advice when "
    "it is free.\n"
    "\n"
    "Happy scripting,\n"
    "the Kestrune developers");

// Ends in a closing bracket, so sentence leaves it as it is and no full stop is expected after it.
const QString advancedNote = QStringLiteral(
    "This Part of the program is to make anything else (most things are covered) that may be needed, like what "
    "happens when something is equipped unequipped what message a player will get if theydouble click an item etc "
    "etc, timers are particurlarly touchy so if they dont work not my fault this program is more than capable of "
    "creating most things. (please notice \"most\")");
const QString howToNote = QStringLiteral(
    "Ok the reason this part of the program is a damn sight more complex than any of the rest of it, is because its "
    "designed for the more advanced scripters, however i knowing how it feels to be new to this. Have decided to "
    "write a small basic so that you can perhaps see a little of how this in this section can be done.");

// A QMap keeps its entries sorted by key, not in the order written here, so the order of reading
// has to come from aboutReadingOrder.
const QMap<QString, QString> aboutLabels{
    {"lblProductName", "Kestrune"},
    {"lblPlatform", "Platform Brelvor"},
    {"lblVersion", "Version 1.0.0"},
    {"lblCopyright", "Copyright (c) 2026"},
    {"lblCompany", "Kestrune developers"},
    {"Label2", "Admin Email"},
    {"Label1", "ask@kestrune.example"},
    {"Label4", "help@example.org"},
    {"Label3", "\"Click to Close\""},
};

QString windowCaption(WindowId id)
{
    const Layout *layout = layoutOf(id);
    return layout ? layout->title : QString();
}

// Not the order of the names' numbers: Label2 comes before Label1, and Label4 before Label3. Each
// name must be a key of aboutLabels, since looking up an unknown one gives an empty line and no
// error.
const QStringList aboutReadingOrder{
    "lblProductName", "lblPlatform", "lblVersion", "lblCopyright", "lblCompany", "Label2", "Label1", "Label4", "Label3",
};

const QString displayBoxName = QStringLiteral("Generated script");
const QString howToBoxName = QStringLiteral("Keyword explanation");
const QString advancedBoxName = QStringLiteral("Advanced script piece");
const QString part1BoxName = QStringLiteral("Part 1 script");
const QString part2BoxName = QStringLiteral("Part 2 script");
const QString aboutPictureName = QStringLiteral("Press Enter or Escape to close");

// The window is part of the key because names such as Command1 occur in several windows.
const QList<ButtonName> buttonNames{
    {WindowId::Advanced, "Command1", "Make Advanced, ON=@EQUIP and ON=@UNEQUIP"},
    {WindowId::Advanced, "Command2", "Make Advanced, ON=@DCLICK"},
    {WindowId::Advanced, "Command3", "Make Advanced, ON=@CLICK"},
    {WindowId::Advanced, "Command4", "Make Advanced, ON=@TIMER"},
    {WindowId::Advanced, "Command5", "Make Advanced, ON=@DAMAGE"},
    {WindowId::HowTo, "Command15", "full stop"},
};

QString buttonName(WindowId id, const QString &button)
{
    for (const ButtonName &b : buttonNames)
        if (b.window == id && b.button == button)
            return b.name;
    // Buttons not in the table go by the text that the window's layout gives them.
    return textOf(id, button);
}

namespace {

// Orca ends what it says of a control or a window with a full stop, unless
// the text ends in a mark of its own.
QString sentence(const QString &text)
{
    // Only the last character decides. The About window's text ends in a quotation mark and the
    // notes for the Animals window end in a space, so none of them gets a full stop; a note ending
    // in a letter or digit does. Empty text stays empty.
    return !text.isEmpty() && text.back().isLetterOrNumber() ? text + u'.' : text;
}

// A button is spoken by its name.
Spoken button(WindowId id, const QString &name)
{
    return {name, {buttonName(id, name) + QStringLiteral(" push button.")}, buttonName(id, name)};
}

// A field or a box named ACCESSIBLENAME by the program (SPOKENNAME where
// that is none), which Orca speaks as SPOKENNAME (its label's caption where
// a label names it), then what is said of it after the name.
Spoken field(const QString &name, const QString &spokenName, const QString &accessibleName = {},
             const QString &description = {})
{
    // The name and the description are separate utterances, and without a description there is
    // only the first.
    QStringList said{spokenName + QStringLiteral(" text.")};
    if (!description.isEmpty())
        said << sentence(description);
    // The spoken and the accessible name may differ, so both are kept: the first goes into the
    // utterance, the second into the name that a screen reader on Windows reads.
    return {name, said, accessibleName.isEmpty() ? spokenName : accessibleName};
}

// The notes a window says with the controls they explain: window, control,
// note.
const QList<std::tuple<WindowId, QString, QString>> controlNotes{
    {WindowId::Advanced, "Text21", "Your Adv. Script piece will appear here."},
    {WindowId::Animals, "Text25", "Put a skill in the box so it looks like:PARRYING={ "},
    {WindowId::Animals, "Text24", "Put a skill in the box so it looks like:PARRYING={ "},
};
QString noteFor(WindowId id, const QString &control)
{
    // Matches on both window and control, and gives an empty string where there is no note;
    // spokenTabOrder drops such empty parts.
    for (const auto &[window, name, note] : controlNotes)
        if (window == id && name == control)
            return note;
    return {};
}

// A field alone in its line is spoken by its label's text; each field of a
// range or a pair by the key and its place: "HITPOINTS={ (1 of 2)".
// Each key is the line's text before its first field, but where the
// window's label reads otherwise.
QList<Spoken> itemFields(WindowId id)
{
    const QMap<int, QString> captions = id == WindowId::Items ? QMap<int, QString>{{4, "RESOURCES="}} : QMap<int, QString>{};
    // Keyed by field number, so the result comes out in the order Text1, Text2 and so on, whatever
    // order the lines are in.
    QMap<int, Spoken> fields;
    QString fixedLine; // a line of no field, said with the next line's field
    for (const QString &line : itemLines(id)) {
        QList<int> numbers;
        // The callback is called once for each field, from left to right, so this collects the
        // line's field numbers: 9 and 10 for "DAMAGE={<9> <10>}".
        fillIn({line}, [&numbers](int n) {
            numbers << n;
            return QString();
        });
        // Held back until a line with a field comes. A second such line straight after would
        // replace the first; none of the tables has two in a row.
        if (numbers.isEmpty()) {
            fixedLine = line;
            continue;
        }
        // What the line writes that no field holds: the line before it of
        // no field, a head's closing text.
        QStringList around;
        // The exchange empties fixedLine as it is read, so the line is said with one field only
        // and not with all those after it.
        if (!fixedLine.isEmpty())
            around << QStringLiteral("after the line ") + std::exchange(fixedLine, {});
        // For "[ITEMDEF <1>]" this gives "followed by ]". A line with several fields is left out,
        // as is one that ends with its field.
        if (numbers.size() == 1 && !line.endsWith(u'>'))
            around << QStringLiteral("followed by ") + line.mid(line.lastIndexOf(u'>') + 1);
        const QString key = line.left(line.indexOf(u'<'));
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const int n = numbers[i];
            // The override is looked up by field number, so only field 4 of the Items window
            // differs from the line's own key.
            const QString stem = captions.value(n, key);
            const QString name = numbers.size() == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(i + 1).arg(numbers.size());
            // What surrounds the line is said with its first field only. In the Weapons window
            // Text6 is thus "HITPOINTS={ (1 of 2)" with "after the line ON=@CREATE", while Text7
            // has just its name.
            fields.insert(n, field(QStringLiteral("Text%1").arg(n), name, name, i == 0 ? around.join(QStringLiteral(", ")) : QString()));
        }
    }
    return fields.values();
}

// The buttons Command<first> to Command<last>, in that order.
QList<Spoken> buttons(WindowId id, int first, int last)
{
    // Both ends are included, and a last number below the first gives an empty list, which
    // everyButton relies on when there is no layout.
    QList<Spoken> all;
    for (int n = first; n <= last; ++n)
        all << button(id, QStringLiteral("Command%1").arg(n));
    return all;
}

// Every button of the window's layout, in the order of their numbers,
// which is the Tab order of the menu and of the How To window.
QList<Spoken> everyButton(WindowId id)
{
    // Only the highest number is taken from the layout, and the list is then made from 1 up to it,
    // so it holds only while the numbers have no gaps. The 7 skips the word Command; a rest that
    // is no number counts as 0 and changes nothing.
    int last = 0;
    if (const Layout *layout = layoutOf(id))
        for (const Control &control : layout->controls)
            if (control.kind == Kind::Button && control.name.startsWith(QLatin1String("Command")))
                last = std::max(last, control.name.mid(7).toInt());
    return buttons(id, 1, last);
}

} // namespace

QString windowDescription(WindowId id)
{
    switch (id) {
    case WindowId::Help:
        return helpNote;
    case WindowId::Advanced:
        return advancedNote;
    case WindowId::HowTo:
        return howToNote;
    case WindowId::About: {
        QStringList lines;
        for (const QString &label : aboutReadingOrder)
            lines << aboutLabels.value(label);
        // Joined by LF without one at the end, so that the last character is that of the last
        // label, which sentence then looks at.
        return lines.join(u'\n');
    }
    default:
        return {};
    }
}

QStringList spokenWindow(WindowId id)
{
    const QString title = windowCaption(id);
    switch (id) {
    case WindowId::Help:
    case WindowId::Advanced:
    case WindowId::HowTo:
        // The note is a second utterance after the title, whereas the About window has title, role
        // and lines in a single one.
        return {title + QStringLiteral(" frame."), sentence(windowDescription(id))};
    case WindowId::About:
        // A dialog's role, then every line as the window reads it out,
        // each once.
        return {sentence(QStringLiteral("%1 dialog %2").arg(title, windowDescription(id)))};
    default:
        return {title + QStringLiteral(" frame.")};
    }
}

QList<Spoken> spokenTabOrder(WindowId id)
{
    switch (id) {
    case WindowId::MainMenu:
        return everyButton(id);
    // Starts from the control that has the focus as the window opens, so the buttons come before
    // the fields here, the reverse of the other item windows below.
    case WindowId::Weapons:
        // The Weapons window opens on its Make Script button.
        return buttons(id, 1, 3) + itemFields(id);
    case WindowId::HowTo:
        return everyButton(id) + QList<Spoken>{field("Text1", howToBoxName)};
    case WindowId::Display: {
        // The box holds what an Armour window with every field empty made;
        // its first line is read after its name.
        const QString first = fillIn(armourLines, [](int) { return QString(); }).split(QStringLiteral("\r\n")).first();
        // With every value empty the first line is "[ITEMDEF ]", the first field's place being
        // left out but the text around it kept.
        return buttons(id, 1, 3)
               + QList<Spoken>{{"Text1", {displayBoxName + QStringLiteral(" text."), first}, displayBoxName}};
    }
    case WindowId::About:
        // The picture takes the focus, named by what a key does there.
        return {{"Picture1", {aboutPictureName + QStringLiteral(" image.")}, aboutPictureName}};
    // An empty list means that no control is expected to take the focus; the note is covered by
    // spokenWindow.
    case WindowId::Help:
        return {};
    default:
        // A window of parts (support/forms.h): every control in its Tab
        // order, a field by its label or its name, a box by what it holds.
        if (const Form *form = formOf(id)) {
            QList<Spoken> all;
            const QStringList fields = form->fields();
            for (const QString &name : form->tabOrder()) {
                QStringList said{form->description(name), noteFor(id, name)};
                // Takes out a missing description or note, so that joining leaves no stray comma
                // and two empty parts give an empty description, for which field adds no
                // utterance.
                said.removeAll(QString());
                const QString description = said.join(QStringLiteral(", "));
                // The order of the tests matters: a name that is neither a field nor a box is
                // taken for a button. A box passes no accessible name, so its spoken name serves
                // as both.
                all << (fields.contains(name)       ? field(name, form->spokenName(name), form->accessibleName(name), description)
                        : form->boxNames.contains(name) ? field(name, form->boxNames.value(name), {}, description)
                                                        : button(id, name));
            }
            return all;
        }
        // An item window: its fields in the order of its lines, then Make
        // Script, Cancel and Exit.
        if (!itemLines(id).isEmpty())
            return itemFields(id) + buttons(id, 1, 3);
        return {};
    }
    return {};
}

QString spokenSource(WindowId id)
{
    // Follows the choices of spokenTabOrder, so that a failing test names the table to look at. A
    // new kind of window there needs its source named here as well.
    QString from;
    if (formOf(id))
        from = layoutSource(id);
    else if (!itemLines(id).isEmpty())
        from = QStringLiteral("itemWindowLines and the window's layout in tests/support/layout.cpp");
    else if (id == WindowId::HowTo)
        from = QStringLiteral("howToTopics and the window's layout in tests/support/layout.cpp");
    else if (id == WindowId::Help)
        from = QStringLiteral("helpNote");
    else if (id == WindowId::About)
        from = QStringLiteral("aboutLabels and aboutReadingOrder");
    else
        from = QStringLiteral("the window's layout in tests/support/layout.cpp");
    return QStringLiteral("tests/support/expected.cpp (spokenWindow, spokenTabOrder), from ") + from;
}

// --- What a press that writes into a box makes heard -----------------------

QString announcedFill(const QString &boxName, const QString &text)
{
    // Splits at CR LF only, so text with bare LF counts as one line. An Armour script with empty
    // fields is announced as "Generated script: [ITEMDEF ], 11 lines".
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Tests all lines together, so several lines of nothing but spaces are blank too, while one
    // empty line among others still counts as a line.
    if (lines.join(QString()).trimmed().isEmpty())
        return boxName + QStringLiteral(": blank");
    return QStringLiteral("%1: %2, %3 %4")
        .arg(boxName, lines.first())
        .arg(lines.size())
        .arg(lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
}

QString spokenFill(const QString &boxName, const QString &text)
{
    // Since the announcement ends in a word, a full stop follows: "notification Generated script:
    // blank."
    return sentence(QStringLiteral("notification ") + announcedFill(boxName, text));
}

QList<Fill> spokenFills(WindowId id)
{
    QList<Fill> fills;
    // Makes both forms from the same box name and text, so what the program announces and what is
    // spoken cannot drift apart.
    const auto fill = [](const QString &button, const QString &box, const QString &text) {
        return Fill{button, spokenFill(box, text), announcedFill(box, text)};
    };
    if (id == WindowId::HowTo)
        for (const auto &[button, lines] : howToTopics)
            fills.append(fill(button, howToBoxName, lines.join(QStringLiteral("\r\n"))));
    if (const Form *form = formOf(id)) {
        const QStringList order = form->tabOrder();
        // A copy, because sorting changes the list and the form is constant. The parts are put in
        // the Tab order of their buttons, which need not be the order in which the form lists
        // them.
        QList<FormPart> parts = form->parts;
        std::sort(parts.begin(), parts.end(),
                  [&order](const FormPart &a, const FormPart &b) { return order.indexOf(a.button.name) < order.indexOf(b.button.name); });
        // A part without a box writes nothing that could be announced here, so its button gets no
        // entry.
        for (const FormPart &part : parts)
            if (!part.box.isEmpty())
                fills.append(fill(part.button.name, form->boxNames.value(part.box), part.fresh()));
    }
    return fills;
}

QString spokenArrival()
{
    // Must stay the same script whose first line spokenTabOrder expects in the Display window's
    // box, as both describe the window opened from an empty Armour window.
    return spokenFill(displayBoxName, fillIn(armourLines, [](int) { return QString(); }));
}

QString spokenCleared()
{
    // The single space is trimmed away in announcedFill, so this is heard as blank and not as one
    // line.
    return spokenFill(displayBoxName, QStringLiteral(" "));
}

const QString applicationId = QStringLiteral("example.kestrune.Kestrune");

// --- Read again, and copied ---------------------------------------------

// Each line as the note holds it: a line broken between two words keeps
// the space it broke at, a line the text breaks ends in its LF.
const QStringList helpNoteLines{
    "I made Kestrune because many people have trouble writing scripts, ",
    "and I had grown tired of helping them one by one. As far as I know ",
    "there is no better program of its kind on the web yet. Kestrune was ",
    "made on 22 December 2026.\n",
    "\n",
    "Please send errors and questions to ask@kestrune.example.\n",
    "\n",
    "I take no responsibility for any damage to your computer that comes ",
    "from using this program. Every example script in it was taken from ",
    "an existing server script file.\n",
    "\n",
    "Kestrune is free and will stay free, because advice is only advice ",
    "when it is free.\n",
    "\n",
    "Happy scripting,\n",
    "the Kestrune developers",
};

QStringList reviewedLines(WindowId id)
{
    // Stays empty for windows other than Help and About, which means that nothing is expected for
    // them, not that they have no text.
    QStringList lines;
    switch (id) {
    case WindowId::Help:
        // Each line as it is; an empty one is "blank".
        for (const QString &line : helpNoteLines)
            lines << (line == u"\n" ? QStringLiteral("blank") : line);
        break;
    case WindowId::About:
        // The picture is read before the labels and by its name, so About gives ten lines: this
        // one and the nine of aboutReadingOrder.
        lines << aboutPictureName;
        for (const QString &label : aboutReadingOrder)
            lines << aboutLabels.value(label);
        break;
    default:
        break;
    }
    return lines;
}

// Each inner list is one whole way it may be heard, not a step in a sequence. The second leaves
// out the selected text itself, which differs from box to box.
const QList<QStringList> selectedAllWays{{QStringLiteral("entire document selected")}, {QStringLiteral("selected")}};
const QString copyConfirmed = QStringLiteral("Copied selection to clipboard.");

} // namespace kestrune::expected
