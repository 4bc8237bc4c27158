/*
 * Lays out a window for writing trigger text from a constant table and turns what is typed there
 * into script lines. The constructor walks the table once, creating the labels, fields and button
 * of each block and keeping pointers to the labels and fields in a list with the same order. A
 * press on a block's button finds that block's widgets by index, joins their current texts and
 * hands the result to the one output box that the blocks share. Tab order and focus come last,
 * because they look the widgets up by name and so need them to exist.
 */
#include "aids/advancedwindow.h"

#include <QLabel>

#include <array>
#include <string_view>
#include <vector>

#include "generators/script.h"
#include "shell/registry.h"
#include "widgets/commandbutton.h"
#include "widgets/field.h"
#include "widgets/layout.h"
#include "widgets/scriptbox.h"
#include "widgets/twips.h"

namespace kestrune {
namespace {

// The Advanced window, positions in twips. A block is one or two triggers
// and its Make Advanced button; a trigger is a heading label and the body
// fields under it. A block's text is each trigger's heading caption, read
// when the button is pressed, followed by its body fields' texts verbatim,
// one line each, so an empty field gives an empty line.

struct Heading {
    std::string_view name;
    std::u16string_view caption;
    int left, top;
};

// Holds just what differs between the fields of a trigger; left and width come from the trigger,
// the height from fieldHeight.
struct BodyField {
    std::string_view name; // empty: no field
    int top;
};

struct Trigger {
    Heading heading; // an empty name: no trigger
    int left, width; // of its body fields
    // Entries left out of the table are value-initialised, so their names are empty and the
    // constructor skips them. At least one entry must be named, as the first field becomes the
    // heading's buddy.
    std::array<BodyField, 4> body;
};

struct Block {
    // The Equip block fills both places; the others fill one and leave the second with an empty
    // heading name.
    std::array<Trigger, 2> triggers;
    ButtonPlace button;
};

constexpr std::u16string_view makeAdvanced = u"Make Advanced";

// The Equip block writes both the equip and the unequip trigger.
constexpr Block blocks[] = {
    {{{{{"Label2", u"ON=@EQUIP", 600, 960}, 0, 2415, {{{"Text1", 1320}, {"Text2", 1680}, {"Text3", 2040}}}},
       {{"Label3", u"ON=@UNEQUIP", 3120, 960}, 2640, 2415, {{{"Text4", 1320}, {"Text5", 1680}, {"Text6", 2040}}}}}},
     {"Command1", makeAdvanced, 1920, 2400, 1215, 495}},
    {{{{{"Label4", u"ON=@DCLICK", 2160, 3360},
        0, 5055, {{{"Text7", 3720}, {"Text8", 4080}, {"Text9", 4440}, {"Text10", 4800}}}}}},
     {"Command2", makeAdvanced, 2160, 5160, 1095, 495}},
    {{{{{"Label5", u"ON=@CLICK", 2160, 5760}, 0, 5055, {{{"Text11", 6240}, {"Text12", 6600}, {"Text13", 6960}}}}}},
     {"Command3", makeAdvanced, 2160, 7320, 1095, 495}},
    {{{{{"Label6", u"ON=@TIMER", 7440, 960}, 5520, 5055, {{{"Text14", 1320}, {"Text15", 1680}, {"Text16", 2040}}}}}},
     {"Command4", makeAdvanced, 7440, 2400, 1215, 495}},
    {{{{{"Label7", u"ON=@DAMAGE", 7440, 3120},
        5520, 5055, {{{"Text17", 3480}, {"Text18", 3840}, {"Text19", 4200}, {"Text20", 4560}}}}}},
     {"Command5", makeAdvanced, 7440, 4920, 1215, 495}},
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

class AdvancedWindow : public ManagedWindow
{
public:
    explicit AdvancedWindow(WindowRegistry &registry);

private:
    // Pointers to child widgets of the window, which Qt deletes with it. The body keeps table
    // order, which is also the order of the output lines.
    struct BuiltTrigger {
        QLabel *heading = nullptr;
        std::vector<Field *> body;
    };
    using BuiltBlock = std::vector<BuiltTrigger>;

    QString blockText(const BuiltBlock &block) const;

    // Parallel to the blocks table: the buttons' handlers index into it, so its order must not
    // change after construction.
    std::vector<BuiltBlock> built;
    ScriptBox *output = nullptr;
};

AdvancedWindow::AdvancedWindow(WindowRegistry &registry)
    : ManagedWindow(WindowId::Advanced, registry)
{
    setUpWindow(this, QStringLiteral("Advanced"), 10575, 7860);

    addNote(this, QStringLiteral("Label1"), explanation, 0, 0, 10575, 615);

    built.reserve(std::size(blocks));
    for (const Block &block : blocks) {
        BuiltBlock b;
        for (const Trigger &trigger : block.triggers) {
            // Skipped triggers never reach the built list, so blockText needs no check for them.
            if (trigger.heading.name.empty())
                continue;
            const Heading &h = trigger.heading;
            BuiltTrigger t;
            t.heading = addLabel(this, qstr(h.name), qstr(h.caption), h.left, h.top);
            int line = 0;
            for (const BodyField &place : trigger.body) {
                if (place.name.empty())
                    continue;
                auto *field = new Field(this);
                field->setObjectName(qstr(place.name));
                field->setGeometry(twipsRect(trigger.left, place.top, trigger.width, fieldHeight));
                field->setAccessibleName(QStringLiteral("%1 line %2").arg(qstr(h.caption)).arg(++line));
                t.body.push_back(field);
            }
            t.heading->setBuddy(t.body.front());
            b.push_back(t);
        }
        built.push_back(b);

        CommandButton *make = addButton(this, block.button);
        // The handler captures an index, not a reference to b, which is gone after this pass of
        // the loop. It reads output when clicked, so the box may be created after this connection
        // is made.
        const std::size_t index = built.size() - 1;
        connect(make, &QPushButton::clicked, this, [this, index] { output->setScript(blockText(built[index])); });
    }

    addLabel(this, QStringLiteral("Label8"), QStringLiteral("Your Adv. Script piece will appear here."), 6600, 5640);
    // Ends at 5520 + 5055 = 10575, the window's right edge, and at 5880 + 1575 = 7455, 105 twips
    // above the bottom buttons.
    output = addScriptBox(this, QStringLiteral("Text21"), QStringLiteral("Advanced script piece"), 5520, 5880, 5055, 1575);

    CommandButton *howTo = addButton(this, {"Command6", u"How To.............", 6360, 7560, 1575, 255});
    CommandButton *exit = addButton(this, {"Command7", u"Exit", 7920, 7560, 975, 255});
    CommandButton *cancel = addButton(this, {"Command8", u"Cancel", 8880, 7560, 975, 255});
    // Written with this-> because the constructor's parameter hides the member function of the
    // same name.
    connect(howTo, &QPushButton::clicked, this, [this] { this->registry().show(WindowId::HowTo); });
    connect(exit, &QPushButton::clicked, this, [this] { this->registry().end(); });
    connect(cancel, &QPushButton::clicked, this, [this] { this->registry().navigate(id(), WindowId::MainMenu); });

    fitLabels(this);

    QList<QWidget *> order;
    // These names must match the object names given above; a widget renamed in the blocks table
    // has to be renamed in tabOrder too.
    for (std::string_view name : tabOrder)
        order.append(child(this, qstr(name)));
    chainTabOrder(order);
    order.first()->setFocus();
}

QString AdvancedWindow::blockText(const BuiltBlock &block) const
{
    // With "a", nothing and "b" in the Click block's fields, the list holds four entries:
    // ON=@CLICK, a, an empty one and b.
    std::vector<script::Text> lines;
    for (const BuiltTrigger &t : block) {
        const QString caption = t.heading->text();
        lines.push_back(script::fixed(textView(caption)));
        for (const Field *f : t.body) {
            const QString value = f->text();
            lines.push_back(script::free(textView(value)));
        }
    }
    return QString::fromStdU16String(script::join(lines));
}

} // namespace

// The class is local to this source file, so other code creates the window through this function.
ManagedWindow *makeAdvancedWindow(WindowRegistry &registry)
{
    return new AdvancedWindow(registry);
}

} // namespace kestrune
