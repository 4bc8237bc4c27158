/*
 * Lays out five trigger blocks from constant row tables and writes a block into the shared output
 * box when its button is pressed. For each block a RowForm first creates the labels and fields;
 * the loop then finds them by name to make them known to a screen reader, and the button's handler
 * keeps a copy of the form to read them at each press. The control names tie the row tables, the
 * lookups and the tab order together, so a rename has to reach all three.
 */
#include "windows/advancedwindow.h"

#include <QLabel>

#include <string_view>

#include "base/strings.h"
#include "widgets/commandbutton.h"
#include "widgets/field.h"
#include "widgets/rowform.h"
#include "widgets/scriptbox.h"

namespace kestrune {

using namespace script;

namespace {

// The Advanced window, positions in twips. A trigger's body fields share its
// left edge and width.

constexpr Row equipRows[] = {
    fixed(960, {"Label2", u"ON=@EQUIP", 600}),
    value(1320, {"Text1", 0, 2415}),
    value(1680, {"Text2", 0, 2415}),
    value(2040, {"Text3", 0, 2415}),
    fixed(960, {"Label3", u"ON=@UNEQUIP", 3120}),
    value(1320, {"Text4", 2640, 2415}),
    value(1680, {"Text5", 2640, 2415}),
    value(2040, {"Text6", 2640, 2415}),
};
// One heading and four body lines, so the script has five lines however few fields are filled:
// with only Text8 typed in, it is the heading, an empty line, that text and two more empty lines.
constexpr Row dclickRows[] = {
    fixed(3360, {"Label4", u"ON=@DCLICK", 2160}),
    value(3720, {"Text7", 0, 5055}),
    value(4080, {"Text8", 0, 5055}),
    value(4440, {"Text9", 0, 5055}),
    value(4800, {"Text10", 0, 5055}),
};
constexpr Row clickRows[] = {
    fixed(5760, {"Label5", u"ON=@CLICK", 2160}),
    value(6240, {"Text11", 0, 5055}),
    value(6600, {"Text12", 0, 5055}),
    value(6960, {"Text13", 0, 5055}),
};
// The right-hand column: 5520 + 5055 = 10575, which is also the right edge of the note across the
// top.
constexpr Row timerRows[] = {
    fixed(960, {"Label6", u"ON=@TIMER", 7440}),
    value(1320, {"Text14", 5520, 5055}),
    value(1680, {"Text15", 5520, 5055}),
    value(2040, {"Text16", 5520, 5055}),
};
constexpr Row damageRows[] = {
    fixed(3120, {"Label7", u"ON=@DAMAGE", 7440}),
    value(3480, {"Text17", 5520, 5055}),
    value(3840, {"Text18", 5520, 5055}),
    value(4200, {"Text19", 5520, 5055}),
    value(4560, {"Text20", 5520, 5055}),
};

constexpr std::u16string_view makeAdvanced = u"Make Advanced";

// The Equip block writes both the equip and the unequip trigger.
constexpr TriggerBlock blockTable[] = {
    {equipRows, {"Command1", makeAdvanced, 1920, 2400, 1215, 495}},
    {dclickRows, {"Command2", makeAdvanced, 2160, 5160, 1095, 495}},
    {clickRows, {"Command3", makeAdvanced, 2160, 7320, 1095, 495}},
    {timerRows, {"Command4", makeAdvanced, 7440, 2400, 1215, 495}},
    {damageRows, {"Command5", makeAdvanced, 7440, 4920, 1215, 495}},
};

// The Timer block's button comes after the Damage block's fields.
constexpr std::string_view tabOrder[] = {
    "Text1",  "Text2",  "Text3",  "Text4",    "Text5",    "Text6",    "Command1", "Text7",
    "Text8",  "Text9",  "Text10", "Command2", "Text11",   "Text12",   "Text13",   "Command3",
    "Text14", "Text15", "Text16", "Text17",   "Text18",   "Text19",   "Text20",   "Command4",
    "Command5", "Text21", "Command6", "Command7", "Command8",
};

const QString explanation = QStringLiteral(
    "This Part of the program is to make anything else (most things are covered) that may be needed, "
    "like what happens when something is equipped unequipped what message a player will get if "
    "theydouble click an item etc etc, timers are particurlarly touchy so if they dont work not my "
    "fault this program is more than capable of creating most things. (please notice \"most\")");

} // namespace

// The rows behind these spans have static storage, so a RowForm copied into a button's handler can
// go on pointing at them for as long as the window lives.
constinit const std::span<const TriggerBlock> triggerBlocks = blockTable;
// Same left edge and width as the Timer and Damage fields. The box ends at 5880 + 1575 = 7455,
// just above the button row at 7560.
constinit const Place triggerOutput{"Text21", 5520, 5880, 5055, 1575};

AdvancedWindow::AdvancedWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::Advanced, owner)
{
    addNote(this, {"Label1", 0, 0, 10575, 615}, explanation);

    for (const TriggerBlock &block : triggerBlocks) {
        const RowForm form(this, block.rows, KeySource::Captions);
        // A screen reader calls a body field by its trigger and line; the
        // heading labels the trigger's first line.
        QLabel *heading = nullptr;
        int line = 0;
        for (const Row &row : block.rows) {
            // A row without fields is a heading. Each table has to begin with one, because the
            // value rows after it read the heading's text and the pointer is null until then.
            if (row.fieldCount() == 0) {
                heading = child<QLabel>(this, row.labels[0].place.name);
                line = 0;
                continue;
            }
            auto *field = child<Field>(this, row.fields[0].place.name);
            field->setAccessibleName(QStringLiteral("%1 line %2").arg(heading->text()).arg(++line));
            if (line == 1)
                heading->setBuddy(field);
        }

        CommandButton *make = addButton(this, block.button);
        // The form is captured by value, since the loop's own object is gone before any press. The
        // output box is reached through this at the time of the press, which is why it can be
        // created after the loop.
        connect(make, &QPushButton::clicked, this, [this, form] { output->setScript(form.script()); });
    }

    addLabel(this, {"Label8", 6600, 5640, 0, labelHeight}, QStringLiteral("Your Adv. Script piece will appear here."));
    output = addScriptBox(this, triggerOutput, QStringLiteral("Advanced script piece"));

    CommandButton *howTo = addButton(this, {"Command6", u"How To.............", 6360, 7560, 1575, 255});
    CommandButton *exit = addButton(this, {"Command7", u"Exit", 7920, 7560, 975, 255});
    CommandButton *cancel = addButton(this, {"Command8", u"Cancel", 8880, 7560, 975, 255});
    // Shown without navigating away, so the lines typed here stay in place while the reference is
    // read.
    connect(howTo, &QPushButton::clicked, this, [this] { registry().show(WindowId::HowTo); });
    connect(exit, &QPushButton::clicked, this, [this] { registry().end(); });
    connect(cancel, &QPushButton::clicked, this, [this] { registry().navigate(id(), WindowId::MainMenu); });

    fitLabels(this);

    QList<QWidget *> order;
    // The lookup is by name, so it has to come after the last control is created.
    for (std::string_view name : tabOrder)
        order.append(child(this, name));
    chainTabOrder(order);
    order.first()->setFocus();
}

} // namespace kestrune
