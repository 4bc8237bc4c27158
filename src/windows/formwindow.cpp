/*
 * Builds a window from a FormTable in a single pass through the constructor. Labels, rows, buttons
 * and boxes are created first, because the later steps look up boxes and explained controls by
 * name. Each part's button is then joined to a RowForm, whose script goes either to a box on the
 * same window or through the registry to the display window. Last, the controls are put in one
 * list that sets both the Tab order and the starting focus.
 */
#include "windows/formwindow.h"

#include <QFrame>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/strings.h"
#include "base/twips.h"
#include "widgets/announcer.h"
#include "widgets/commandbutton.h"
#include "widgets/rowform.h"
#include "widgets/scriptbox.h"

namespace kestrune {

namespace {

// The headings a part's rows open with, joined: "ON=@EQUIP and ON=@UNEQUIP".
QString partHeadings(const FormPart &part)
{
    // A heading is a row without a field but with an opening caption; rows that take input are
    // passed over.
    QStringList headings;
    for (const FormRow &row : part.rows)
        if (row.fieldCount() == 0 && !row.openCaption().empty())
            headings << qstr(row.openCaption());
    return headings.join(QStringLiteral(" and "));
}

} // namespace

QString partButtonName(const FormTable &table, const FormPart &part)
{
    const auto sameCaption = [&part](const FormPart &other) { return other.button.caption == part.button.caption; };
    // The count includes the part itself, so a total below 2 means no other button shares the
    // caption. Make Script P1 and Make Script P2 differ, so both get an empty name here.
    if (std::count_if(table.parts.begin(), table.parts.end(), sameCaption) < 2)
        return {};
    const QString headings = partHeadings(part);
    int place = 0, alike = 0;
    for (const FormPart &other : table.parts) {
        if (!sameCaption(other) || partHeadings(other) != headings)
            continue;
        ++alike;
        // Parts are told apart by address, so the caller must pass an element of table.parts, not
        // a copy, or place stays 0. The second of three parts with equal headings ends with place
        // 2 and alike 3, giving "(2 of 3)".
        if (&other == &part)
            place = alike;
    }
    QString name = qstr(part.button.caption) + QStringLiteral(", ") + headings;
    if (alike > 1)
        name += QStringLiteral(" (%1 of %2)").arg(place).arg(alike);
    return name;
}

FormWindow::FormWindow(const FormTable &table, WindowRegistry &owner)
    : ManagedWindow(table.id, owner)
{
    const ClientArea area = table.area();
    setClientArea(this, area);

    for (const RuleAt &r : table.rules) {
        // One pixel wide, on the twip line it stands on.
        auto *rule = new QFrame(this);
        rule->setObjectName(qstr(r.name));
        rule->setFrameShape(QFrame::VLine);
        rule->setFrameShadow(QFrame::Plain);
        rule->setLineWidth(1);
        // The frame is 3 pixels wide and draws its line down the middle, so starting one pixel to
        // the left puts the line itself on twips(r.left).
        rule->setGeometry(twips(r.left) - 1, 0, 3, twips(area.height - r.shortOfFoot));
    }
    for (const NoteAt &n : table.notes)
        n.wraps ? addNote(this, n.place, qstr(n.text)) : addLabel(this, n.place, qstr(n.text));
    // Only the first note marked explainsWindow becomes the window's description.
    if (const auto note = std::find_if(table.notes.begin(), table.notes.end(), [](const NoteAt &n) { return n.explainsWindow; });
        note != table.notes.end())
        setAccessibleDescription(qstr(note->text));

    std::vector<std::span<const FormRow>> rows;
    for (const FormPart &part : table.parts)
        rows.push_back(part.rows);
    addRows(this, rows);

    // Each part's button, and its fields in Tab order.
    struct Built {
        const FormPart *part;
        CommandButton *make;
        QList<QWidget *> fields;
    };
    std::vector<Built> parts;
    for (const FormPart &part : table.parts) {
        CommandButton *make = addButton(this, part.button);
        if (const QString name = partButtonName(table, part); !name.isEmpty())
            make->setAccessibleName(name);
        parts.push_back({&part, make, {}});
    }
    QList<QWidget *> boxes, windowButtons;
    for (const BoxAt &box : table.boxes)
        boxes << addScriptBox(this, box.place, qstr(box.holds));
    for (const WindowButton &button : table.buttons)
        windowButtons << addWindowButton(this, registry(), button);

    // A press that fills a box keeps the focus on its button; the
    // announcer tells a screen reader what the box now holds.
    Announcer *announcer = table.boxes.empty() ? nullptr : new Announcer(this);
    // A second pass, because a part's box is found by name and the boxes are made after the parts'
    // buttons.
    for (Built &built : parts) {
        const RowForm form(this, built.part->rows, table.keys);
        built.fields = form.fieldsInTabOrder();
        if (built.part->box.empty()) {
            connect(built.make, &QPushButton::clicked, this,
                    [this, form] { registry().handOver(id(), WindowId::Display, form.script()); });
        } else {
            ScriptBox *box = child<ScriptBox>(this, built.part->box);
            // The form is captured by value, so it outlives this loop, and the script is made anew
            // at each press. The box is filled before summary() is asked for, or the announcement
            // would describe the old text.
            connect(built.make, &QPushButton::clicked, this, [box, form, announcer] {
                box->setScript(form.script());
                announcer->announce(box->summary());
            });
        }
    }

    // The notes that explain a control, said with it (the controls exist by
    // now: rows, boxes and buttons).
    for (const NoteAt &n : table.notes)
        for (std::string_view name : n.explains)
            if (!name.empty()) {
                // A description the control already has is kept, with the note added after a
                // comma.
                QWidget *control = child(this, name);
                const QString own = control->accessibleDescription();
                control->setAccessibleDescription(own.isEmpty() ? qstr(n.text) : own + QStringLiteral(", ") + qstr(n.text));
            }

    fitLabels(this);

    QList<QWidget *> order;
    switch (table.tab) {
    case TabRule::FieldsThenButtons:
    case TabRule::ButtonsThenFields: {
        QList<QWidget *> fields, buttons = windowButtons;
        for (const Built &built : parts) {
            fields += built.fields;
            buttons << built.make;
        }
        // Window buttons and part buttons are sorted together. On Humans & Animals, column by
        // column gives Make Script P1, Exit, Make Script P2, Cancel.
        sortForReading(buttons, table.buttonOrder);
        order = table.tab == TabRule::FieldsThenButtons ? fields + buttons : buttons + fields;
        order += boxes;
        break;
    }
    case TabRule::PartByPart: {
        QWidget *held = nullptr;
        for (const Built &built : parts) {
            order += built.fields;
            // If part A is marked and part B is not, the order is A's fields, B's fields, A's
            // button, B's button.
            if (built.part->buttonAfterNextPart) {
                held = built.make;
                continue;
            }
            if (held)
                order << std::exchange(held, nullptr);
            order << built.make;
        }
        // A marked last part has no next part to wait for, so its button follows its own fields.
        if (held)
            order << held;
        sortForReading(windowButtons, table.buttonOrder);
        order += boxes + windowButtons;
        break;
    }
    }
    chainTabOrder(order);
    // The table's Tab rule thus also picks the starting control: buttons come first for Weapons,
    // fields for the other item windows.
    order.first()->setFocus();
}

} // namespace kestrune
