#pragma once

// The windows made of parts of rows, written down once for every test: the
// Humans & Animals window (its two parts) and the Advanced window (its
// trigger blocks). Each part is the rows one button writes into one box;
// each row is what it writes, the labels and fields it shows and where, and
// what a screen reader calls its fields. The tests' own copy, written from
// how the windows are meant to look and behave, never read from the
// program's tables. From it come the two windows' layouts
// (support/layout.cpp), their lines, fields, boxes, Tab orders and spoken
// Tab orders (support/expected.cpp), the walk's model (walk/model.h), and
// the rows of tst_script, tst_characterwindow and tst_advanced. Qt Core
// alone, like the layouts.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "support/layout.h"

namespace kestrune::expected {

// A label of a row: its object name and caption, its left edge, and its
// size where the window designs one (open: the program sizes it).
struct FormLabel {
    QString name;
    QString caption;
    int left = 0;
    int width = open;
    int height = 255;
};

// A field of a row, one for each <N> of the row's line, in that order: its
// left edge, width and first text, and the label that names it to a screen
// reader (its buddy), if one does.
struct FormField {
    int left = 0;
    int width = 0;
    QString initial = {};
    QString label = {};
};

struct FormRow {
    int top = 0;
    // What the row writes, <N> standing for the text of field TextN.
    QString line;
    QList<FormLabel> labels;
    QList<FormField> fields;
    // What the row's fields are called where no label gives the name: the
    // first label's caption otherwise. A row of two or three fields calls
    // each "NAME (2 of 3)".
    QString name = {};
    // Tab visits the fields of a run of rows so marked by their numbers,
    // not row by row.
    bool tabByNumber = false;
    // Where numbers would not say what each field holds: a word for each,
    // said after the name, "First skill, name".
    QStringList parts = {};

    // The numbers of the line's <N>, in their order: field TextN for each.
    QList<int> numbers() const;
};

// The rows one button writes into one box.
struct FormPart {
    QString name; // the part's name in a test's rows: "P1", "Equip"
    QList<FormRow> rows;
    Control button;
    QString box;

    QStringList lines() const;
    // The object names of its fields, in the order of their lines.
    QStringList fields() const;
    // Its fields in the order Tab visits them.
    QStringList tabFields() const;
    // What the part writes with field TextN showing value(N).
    QString written(const std::function<QString(int)> &value) const;
    // What a freshly opened window writes: each field its first text.
    QString fresh() const;
};

struct Form {
    WindowId id;
    int width; // the client area's, in twips
    // How far the client area's foot lies below its lowest control (a rule
    // aside): the window grows with its rows.
    int footing;
    // In Tab order: a part's fields, then its button, unless Tab visits
    // every field first.
    QList<FormPart> parts;
    // Every other control of the window: the boxes, the other buttons, the
    // notes and captions.
    QList<Control> others;
    // What a screen reader calls each box.
    QMap<QString, QString> boxNames;
    // Whether Tab visits every field of the window, part by part, before
    // any button (else each part's fields and then its button).
    bool fieldsFirst = false;
    // The parts whose button Tab reaches only after the next part's fields.
    QStringList buttonsAfterTheNextPart = {};
    // What Tab reaches after the parts, in its order.
    QStringList tabAfterParts = {};

    // The client area's height, in twips: the lowest control's foot and
    // the footing.
    int height() const;
    // Every field, by object name, in the order of the parts and lines.
    QStringList fields() const;
    QStringList boxes() const;
    // Every control Tab reaches, from the one the window opens on.
    QStringList tabOrder() const;
    // Every control, as the window's layout has it.
    QList<Control> controls() const;
    // The field's row, and its place among the row's fields; null if the
    // form has no such field.
    const FormRow *rowOf(const QString &field, int *index = nullptr) const;
    // What the program names a field for a screen reader (its accessible
    // name), and what a screen reader says of it: its buddy label's caption
    // where it has one, else that name.
    QString accessibleName(const QString &field) const;
    QString spokenName(const QString &field) const;
    // What a screen reader says after the field's name: what its line
    // writes that no field holds, "after the line ON=@Create" where a fixed
    // line comes before it, "followed by ]" where a head closes after it.
    QString description(const QString &field) const;
    const FormPart *part(const QString &button) const;
    // The part that writes this field; null if none does.
    const FormPart *partOf(const QString &field) const;
    // The field's first text.
    QString initial(const QString &field) const;
};

// The Humans & Animals window and the Advanced window.
const Form &characterForm();
const Form &advancedForm();
// The form of this window, or null if it is not made of parts.
const Form *formOf(WindowId id);

// Where a message names the tests' copy.
inline constexpr const char *formsFile = "tests/support/forms.cpp";

} // namespace kestrune::expected
