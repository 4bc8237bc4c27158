/*
 * Builds the rows, labels, fields and buttons of two windows, Animals and Advanced, as data, and
 * works out the answers to questions about them from that data. Each row's line holds numbered
 * places such as <17>; the fields' names and their order come from those numbers, not from a
 * second list. A row's numbers and its fields pair up by place, so the two must be kept in step.
 * characterForm() and advancedForm() each build their form on the first call and hand out the same
 * const object from then on.
 */
#include "support/forms.h"

#include <algorithm>
#include <utility>

#include "support/expected.h"

namespace kestrune::expected {

namespace {

// What each field of a skill row holds, said after the row's name.
const QStringList skillParts{"name", "lower value", "upper value"};

// A key label at LABELLEFT and its field, which the label names: the line
// is the key's text and the field's.
FormRow key(int top, const QString &label, const QString &caption, const QString &line, int fieldLeft,
            int fieldWidth, int labelLeft = 0)
{
    // The label's name goes in twice: once as the label itself, once in the field, where
    // spokenName() follows it back to the caption.
    return {top, line, {{label, caption, labelLeft}}, {{fieldLeft, fieldWidth, {}, label}}};
}

// A key label, two fields and a closing label: "STR={<17> <18>}". The key
// labels neither field: each is called by it and its place, "STR={ (1 of 2)".
FormRow range(int top, const QString &label, const QString &caption, const QString &line, int labelLeft,
              std::pair<int, int> low, std::pair<int, int> high, const QString &close, int closeLeft)
{
    // The fields carry no label name, so spokenName() falls through to accessibleName(), which
    // adds the place: without it both fields would be called "STR={".
    return {top, line, {{label, caption, labelLeft}, {close, QStringLiteral("}"), closeLeft}},
            {{low.first, low.second}, {high.first, high.second}}};
}

// A text alone, no field.
FormRow fixed(int top, const QString &label, const QString &caption, const QString &line, int left)
{
    // The empty field list is what marks a fixed line: description() looks for it in the row
    // before a field's row.
    return {top, line, {{label, caption, left}}, {}};
}

// A trigger: its heading, which names its first line's field, then a body
// field for each top, Text<first> on, each written as typed and called by
// the heading and its line.
QList<FormRow> trigger(const QString &label, const QString &heading, int left, int top, int first,
                       const QList<int> &tops, int fieldLeft, int fieldWidth)
{
    // The heading is a row with a label and no field, the shape nameSharedHeadings() looks for.
    QList<FormRow> rows{{top, heading, {{label, heading, left, open, open}}, {}}};
    for (qsizetype i = 0; i < tops.size(); ++i)
        rows.append({tops[i], QStringLiteral("<%1>").arg(first + int(i)), {},
                     {{fieldLeft, fieldWidth, {}, i == 0 ? label : QString()}},
                     QStringLiteral("%1 line %2").arg(heading).arg(i + 1)});
    return rows;
}

// Triggers that share a heading would sound alike: each is called by the
// heading and its place among them, "ON=@DCLICK (2 of 2) line 1", and the
// heading labels none of their lines.
void nameSharedHeadings(QList<FormPart> &parts)
{
    // Body rows have a field and no label, so they never count as headings.
    const auto isHeading = [](const FormRow &row) { return row.fields.isEmpty() && !row.labels.isEmpty(); };
    QMap<QString, int> triggers;
    // The count over all parts has to be finished before any row is named, since the first heading
    // of a pair must already say "of 2".
    for (const FormPart &p : std::as_const(parts))
        for (const FormRow &row : p.rows)
            if (isHeading(row))
                ++triggers[row.line];
    QMap<QString, int> seen;
    for (FormPart &p : parts) {
        QString called;
        int line = 0;
        for (FormRow &row : p.rows) {
            if (isHeading(row)) {
                const int of = triggers.value(row.line);
                // A heading that occurs once leaves this empty, and the rows under it keep the
                // names and the label that trigger() gave them.
                called = of > 1 ? QStringLiteral("%1 (%2 of %3)").arg(row.line).arg(++seen[row.line]).arg(of) : QString();
                line = 0;
            } else if (!called.isEmpty() && row.labels.isEmpty()) {
                row.name = QStringLiteral("%1 line %2").arg(called).arg(++line);
                // While the field still points at the heading's label, spokenName() would answer
                // with the bare caption and the new name would go unheard. A row that gets here
                // must have a field.
                row.fields.first().label.clear();
            }
        }
    }
}

// Fields 1 to 29 belong to the first part and 30 to 39 to the second, each part with its own
// button and box. The label names are listed by hand and do not run on without a break, so they
// cannot be worked out from a row's place.
Form makeCharacterForm()
{
    // Each row's fields stand in the order of the <N> in its line, not in the order of their
    // numbers. The first skill row, "<25> <26> <23>}", gives "PARRYING={" to Text25, "15.0" to
    // Text26 and "30.0" to Text23, so a fresh window writes "PARRYING={ 15.0 30.0}".
    const QList<FormRow> part1{
        {0, "[CHARDEF <1>]", {{"Label1", "[CHARDEF  "}, {"Label2", "]", 3480}}, {{1080, 2415, {}, "Label1"}}},
        key(360, "Label3", "DEFNAME=", "DEFNAME=<2>", 1080, 2415),
        key(720, "Label4", "NAME=", "NAME=<3>", 1080, 2415),
        key(1080, "Label5", "ID=", "ID=<4>", 1080, 2415),
        key(1440, "Label6", "SOUND=", "SOUND=<5>", 1080, 2415),
        key(1800, "Label7", "ICON=", "ICON=<6>", 1080, 2415),
        key(2280, "Label8", "DAMAGE=", "DAMAGE=<7>", 1080, 2415),
        // The label reads ARMOR=; the line is ARMOUR=.
        key(2640, "Label9", "ARMOR=", "ARMOUR=<8>", 1080, 2415),
        key(3000, "Label10", "RESOURCES=", "RESOURCES=<9>", 1080, 2415),
        {3480, "CAN=<10>,<11>", {{"Label11", "CAN="}, {"Label12", ",", 1920}},
         {{600, 1335}, {2160, 1335}}},
        key(3840, "Label13", "FOODTYPE=", "FOODTYPE=<12>", 1080, 2415),
        key(4200, "Label14", "SHELTER=", "SHELTER=<13>", 1080, 2415),
        key(4560, "Label15", "DESIRES=", "DESIRES=<14>", 1080, 2415),
        key(4920, "Label16", "AVERSIONS=", "AVERSIONS=<15>", 1080, 2415),
        fixed(5280, "Label17", "ON=@Create", "ON=@CREATE", 1320),
        key(5520, "Label18", "COLOR=", "COLOR=<16>", 1080, 2415),
        range(5880, "Label19", "STR={", "STR={<17> <18>}", 0, {600, 615}, {1320, 615}, "Label20", 1920),
        range(6240, "Label21", "DEX={", "DEX={<19> <20>}", 0, {600, 615}, {1320, 615}, "Label22", 1920),
        range(6600, "Label23", "INT={", "INT={<21> <22>}", 0, {600, 615}, {1320, 615}, "Label24", 1920),
        // The skill rows: the first field holds the skill's key and brace.
        // Tab visits their six fields by number: Text23, Text24, Text25 ...
        {7200, "<25> <26> <23>}", {{"Label26", "}", 3480}},
         {{0, 1335, "PARRYING={"}, {1560, 855, "15.0"}, {2640, 855, "30.0"}}, "First skill", true, skillParts},
        {7560, "<24> <27> <28>}", {{"Label27", "}", 3480}},
         {{0, 1335, "HIDING={"}, {1560, 855, "60"}, {2640, 855, "40"}}, "Second skill", true, skillParts},
        key(7920, "Label28", "NPC=", "NPC=<29>", 600, 1815),
    };
    // The three restock items share their "ITEM=" caption, so no label
    // names their fields: each is called by the caption and its place.
    const QList<FormRow> part2{
        range(120, "Label29", "FAME={", "FAME={<30> <31>}", 3720, {4560, 735}, {5400, 735}, "Label30", 6120),
        range(480, "Label31", "KARMA={", "KARMA={<32> <33>}", 3720, {4560, 735}, {5400, 735}, "Label32", 6120),
        fixed(840, "Label33", "ON=@NPCRestock", "ON=@NPCRESTOCK", 4440),
        [] { FormRow r = key(1200, "Label34", "ITEM=", "ITEM=<34>", 4320, 1935, 3720); r.name = "ITEM= (1 of 3)"; r.fields[0].label = {}; return r; }(),
        [] { FormRow r = key(1560, "Label35", "ITEM=", "ITEM=<35>", 4320, 1935, 3720); r.name = "ITEM= (2 of 3)"; r.fields[0].label = {}; return r; }(),
        [] { FormRow r = key(1920, "Label70", "ITEM=", "ITEM=<36>", 4320, 1935, 3720); r.name = "ITEM= (3 of 3)"; r.fields[0].label = {}; return r; }(),
        key(2400, "Label37", "CATEGORY=", "CATEGORY=<37>", 4920, 1575, 3720),
        key(2760, "Label38", "SUBSECTION=", "SUBSECTION=<38>", 4920, 1575, 3720),
        key(3120, "Label39", "DESCRIPTION=", "DESCRIPTION=<39>", 4920, 1575, 3720),
    };
    // The window's foot lies 30 twips below its lowest row.
    Form form{WindowId::Animals, 10380, 30,
              {{"P1", part1, button("Command1", "Make Script P1", 4200, 3600, 1215, 495), "Text40"},
               {"P2", part2, button("Command4", "Make Script P2", 5400, 3600, 1215, 495), "Text41"}},
              {caption("Label25", "Put a skill in the box so it looks like:PARRYING={ ", 0, 6960, 3495),
               scriptBox("Text40", 6720, 0, 3615, 4335),
               scriptBox("Text41", 6720, 4440, 3615, 2055),
               button("Command3", "Exit", 4200, 4080, 1215, 495),
               button("Command2", "Cancel", 5400, 4080, 1215, 495)},
              {{"Text40", part1BoxName}, {"Text41", part2BoxName}}};
    // The rule between the two parts: one plain line, one pixel wide, from
    // the top to 75 twips above the window's foot.
    form.others.prepend({"Line1", 3600, 0, 0, form.height() - 75, Kind::Line, {}, {}, false, false, Shape::VLine,
                         Shadow::Plain, 1});
    // Every field, part 1's then part 2's, then the buttons and the boxes.
    form.fieldsFirst = true;
    // With fieldsFirst set, tabOrder() leaves out the parts' buttons, so Command1 and Command4
    // have to be listed here as well as the window's other stops.
    form.tabAfterParts = {"Command1", "Command3", "Command4", "Command2", "Text40", "Text41"};
    return form;
}

// Five parts write into the same box, Text21. The field numbers run on from trigger to trigger: 1
// to 3, 4 to 6, 7 to 10, 11 to 13, 14 to 16 and 17 to 20. A line added to one trigger therefore
// moves the first number of each trigger after it, and would run into the box's own number.
Form makeAdvancedForm()
{
    // Five buttons bear this caption, so only their object names tell them apart.
    const QString make = QStringLiteral("Make Advanced");
    // In Tab order; the Timer block's button comes after the Damage
    // block's fields.
    // The window's foot lies 45 twips below its lowest buttons.
    Form form{WindowId::Advanced, 10575, 45,
              {{"Equip",
                trigger("Label2", "ON=@EQUIP", 600, 960, 1, {1320, 1680, 2040}, 0, 2415)
                    + trigger("Label3", "ON=@UNEQUIP", 3120, 960, 4, {1320, 1680, 2040}, 2640, 2415),
                button("Command1", make, 1920, 2400, 1215, 495), "Text21"},
               {"Double click", trigger("Label4", "ON=@DCLICK", 2160, 3360, 7, {3720, 4080, 4440, 4800}, 0, 5055),
                button("Command2", make, 2160, 5160, 1095, 495), "Text21"},
               {"Click", trigger("Label5", "ON=@CLICK", 2160, 5760, 11, {6240, 6600, 6960}, 0, 5055),
                button("Command3", make, 2160, 7320, 1095, 495), "Text21"},
               {"Timer", trigger("Label6", "ON=@TIMER", 7440, 960, 14, {1320, 1680, 2040}, 5520, 5055),
                button("Command4", make, 7440, 2400, 1215, 495), "Text21"},
               {"Damage", trigger("Label7", "ON=@DAMAGE", 7440, 3120, 17, {3480, 3840, 4200, 4560}, 5520, 5055),
                button("Command5", make, 7440, 4920, 1215, 495), "Text21"}},
              {note("Label1", advancedNote, 0, 0, 10575, 615),
               caption("Label8", "Your Adv. Script piece will appear here.", 6600, 5640, open, open),
               scriptBox("Text21", 5520, 5880, 5055, 1575),
               button("Command6", "How To.............", 6360, 7560, 1575, 255),
               button("Command7", "Exit", 7920, 7560, 975, 255),
               button("Command8", "Cancel", 8880, 7560, 975, 255)},
              {{"Text21", advancedBoxName}}};
    // This needs the finished list of parts, since headings are counted across all of them.
    nameSharedHeadings(form.parts);
    // Tab goes from Text16 to Text17, on to Text20, and only then to Command4 and Command5.
    form.buttonsAfterTheNextPart = {"Command4"};
    form.tabAfterParts = {"Text21", "Command6", "Command7", "Command8"};
    return form;
}

// The inverse of numberOf(): 7 gives "Text7".
QString fieldName(int n)
{
    return QStringLiteral("Text%1").arg(n);
}

// Drops the first four characters whatever they are, and gives 0 where the rest is no number:
// "Text12" gives 12, "Command5" gives 0, but "Line1" gives 1. A caller that may be handed other
// controls' names has to check the prefix itself, as rowOf() does.
int numberOf(const QString &name)
{
    return name.mid(4).toInt();
}

} // namespace

// Lets fillIn() find the places, so that a line is read here by the same rules by which written()
// fills it. The callback only notes each number; the text that comes back is dropped.
// "CAN=<10>,<11>" gives 10 and 11.
QList<int> FormRow::numbers() const
{
    QList<int> found;
    fillIn({line}, [&found](int n) {
        found << n;
        return QString();
    });
    return found;
}

QStringList FormPart::lines() const
{
    QStringList all;
    for (const FormRow &row : rows)
        all << row.line;
    return all;
}

// Keeps the order of the lines, so the skill rows give Text25, Text26, Text23, Text24, Text27,
// Text28; tabFields() is the one that sorts them.
QStringList FormPart::fields() const
{
    QStringList all;
    for (const FormRow &row : rows)
        for (int n : row.numbers())
            all << fieldName(n);
    return all;
}

// Unmarked rows go straight into the order. Marked rows that follow one another are gathered and
// sorted as one run, so the two skill rows come out as Text23 to Text28, between Text22 and
// Text29.
QStringList FormPart::tabFields() const
{
    QStringList order, byNumber;
    const auto flush = [&] {
        // Compares the numbers, not the names: as text, "Text10" would come before "Text9".
        std::sort(byNumber.begin(), byNumber.end(),
                  [](const QString &a, const QString &b) { return numberOf(a) < numberOf(b); });
        // Leaves the run empty, so that the next one starts afresh.
        order += std::exchange(byNumber, {});
    };
    for (const FormRow &row : rows) {
        // An unmarked row ends the run, and the run must go in before this row's own fields.
        if (!row.tabByNumber)
            flush();
        for (int n : row.numbers())
            (row.tabByNumber ? byNumber : order) << fieldName(n);
    }
    // A run that reaches the part's last row has no unmarked row after it to end it, and would
    // otherwise be lost.
    flush();
    return order;
}

QString FormPart::written(const std::function<QString(int)> &value) const
{
    return fillIn(lines(), value);
}

QString FormPart::fresh() const
{
    // First texts are stored by field number, because written() asks for them by number and knows
    // nothing of rows.
    QMap<int, QString> initial;
    for (const FormRow &row : rows) {
        const QList<int> numbers = row.numbers();
        // Pairs by place and stops at the shorter list; a number left without a field is written
        // as an empty text.
        for (qsizetype i = 0; i < numbers.size() && i < row.fields.size(); ++i)
            initial.insert(numbers[i], row.fields[i].initial);
    }
    return written([&initial](int n) { return initial.value(n); });
}

// For the Advanced window the lowest buttons start at 7560 and are 255 high, so their foot is at
// 7815 and the height is 7860.
int Form::height() const
{
    int foot = 0;
    // The rule is passed over because its own length is taken from this height. A control whose
    // height is left open counts as 255, the height a label has by default.
    for (const Control &c : controls())
        if (c.kind != Kind::Line)
            foot = std::max(foot, c.top + (c.height == open ? 255 : c.height));
    return foot + footing;
}

QStringList Form::fields() const
{
    QStringList all;
    for (const FormPart &p : parts)
        all += p.fields();
    return all;
}

QStringList Form::boxes() const
{
    QStringList all;
    for (const Control &c : others)
        if (c.kind == Kind::ScriptBox)
            all << c.name;
    return all;
}

// A part's fields come before its button, except that a button listed in buttonsAfterTheNextPart
// waits until the next part's fields are in. Only one button can wait at a time, so two
// neighbouring parts must not both be listed.
QStringList Form::tabOrder() const
{
    QStringList order;
    if (fieldsFirst) {
        for (const FormPart &p : parts)
            order += p.tabFields();
    } else {
        QString held;
        for (const FormPart &p : parts) {
            order += p.tabFields();
            if (buttonsAfterTheNextPart.contains(p.button.name)) {
                held = p.button.name;
                continue;
            }
            // The waiting button goes before this part's own: Command4, then Command5.
            if (!held.isEmpty())
                order << std::exchange(held, QString());
            order << p.button.name;
        }
        // Reached when the last part's button is the one listed: no part follows, so it comes
        // straight after its own fields.
        if (!held.isEmpty())
            order << held;
    }
    return order + tabAfterParts;
}

// Goes part by part, each row's labels before its fields and the button last, then adds the
// window's other controls. Labels and fields take their top from the row, so moving a row means
// changing one number.
QList<Control> Form::controls() const
{
    QList<Control> all;
    for (const FormPart &p : parts) {
        for (const FormRow &row : p.rows) {
            for (const FormLabel &l : row.labels)
                all << caption(l.name, l.caption, l.left, row.top, l.width, l.height);
            const QList<int> numbers = row.numbers();
            for (qsizetype i = 0; i < numbers.size() && i < row.fields.size(); ++i)
                all << textField(fieldName(numbers[i]), row.fields[i].left, row.top, row.fields[i].width,
                                 row.fields[i].initial);
        }
        all << p.button;
    }
    return all + others;
}

// Text23 is found in "<25> <26> <23>}" with index 2. The index is written only when a row is
// found, so a caller should start it at a value it can use. The pointer leads into this form and
// lasts as long as its parts are unchanged.
const FormRow *Form::rowOf(const QString &field, int *index) const
{
    for (const FormPart &p : parts)
        for (const FormRow &row : p.rows) {
            const qsizetype i = row.numbers().indexOf(numberOf(field));
            // Without the prefix check "Line1", a control of the Animals window, would be taken
            // for field 1.
            if (i >= 0 && field.startsWith(QLatin1String("Text"))) {
                if (index)
                    *index = int(i);
                return &row;
            }
        }
    return nullptr;
}

// Three shapes come out: Text2 is "DEFNAME=", Text11 is "CAN= (2 of 2)", and Text23, whose row has
// words for its parts, is "First skill, upper value".
QString Form::accessibleName(const QString &field) const
{
    int i = 0;
    const FormRow *row = rowOf(field, &i);
    if (!row)
        return {};
    // The row's own name wins over its first label's caption; a row with neither gives an empty
    // stem.
    const QString stem = !row->name.isEmpty() ? row->name : row->labels.isEmpty() ? QString() : row->labels.first().caption;
    if (i < row->parts.size())
        return QStringLiteral("%1, %2").arg(stem, row->parts[i]);
    const qsizetype n = row->numbers().size();
    return n == 1 ? stem : QStringLiteral("%1 (%2 of %3)").arg(stem).arg(i + 1).arg(n);
}

// Only the first field of a row is described; for the others the answer is empty. Text1 gives
// "followed by ]", and Text16 gives "after the line ON=@Create".
QString Form::description(const QString &field) const
{
    for (const FormPart &p : parts)
        for (qsizetype r = 0; r < p.rows.size(); ++r) {
            const FormRow &row = p.rows[r];
            const QList<int> numbers = row.numbers();
            if (numbers.isEmpty() || numbers.first() != numberOf(field))
                continue;
            QStringList said;
            const FormRow *before = r > 0 ? &p.rows[r - 1] : nullptr;
            // A trigger's body rows have no labels and are left out here, as their names already
            // hold the heading. The caption is quoted, not the written line, so it is "ON=@Create"
            // and not "ON=@CREATE".
            if (before && before->fields.isEmpty() && !row.labels.isEmpty())
                said << QStringLiteral("after the line ") + before->labels.first().caption;
            // In "[CHARDEF <1>]" the last > is at 11 of 13 characters, which leaves "]". Rows of
            // several fields are left out, since the closing text does not belong to the first
            // one.
            if (const qsizetype end = row.line.lastIndexOf(u'>'); numbers.size() == 1 && end + 1 < row.line.size())
                said << QStringLiteral("followed by ") + row.line.mid(end + 1);
            return said.join(QStringLiteral(", "));
        }
    return {};
}

QString Form::spokenName(const QString &field) const
{
    int i = 0;
    const FormRow *row = rowOf(field, &i);
    if (!row || i >= row->fields.size())
        return {};
    if (const QString label = row->fields[i].label; !label.isEmpty())
        for (const Control &c : controls())
            if (c.name == label)
                return c.text;
    return accessibleName(field);
}

// Null for a button that writes no part, such as Exit or Cancel.
const FormPart *Form::part(const QString &button) const
{
    for (const FormPart &p : parts)
        if (p.button.name == button)
            return &p;
    return nullptr;
}

const FormPart *Form::partOf(const QString &field) const
{
    for (const FormPart &p : parts)
        if (p.fields().contains(field))
            return &p;
    return nullptr;
}

QString Form::initial(const QString &field) const
{
    int i = 0;
    const FormRow *row = rowOf(field, &i);
    // An unknown field and a field that starts empty give the same empty text; rowOf() tells them
    // apart.
    return row && i < row->fields.size() ? row->fields[i].initial : QString();
}

const Form &characterForm()
{
    // Built on the first call and kept to the end of the program, so pointers from rowOf(), part()
    // and partOf() stay good between tests.
    static const Form form = makeCharacterForm();
    return form;
}

const Form &advancedForm()
{
    static const Form form = makeAdvancedForm();
    return form;
}

const Form *formOf(WindowId id)
{
    if (id == WindowId::Animals)
        return &characterForm();
    if (id == WindowId::Advanced)
        return &advancedForm();
    return nullptr;
}

} // namespace kestrune::expected
