#pragma once

// Putting controls where a window's layout says, in twips: labels, fields,
// buttons, notes and script boxes, the width of labels left open, the Tab
// order.

#include <QList>
#include <QString>
#include <QWidget>

#include <string_view>

#include "base/strings.h"
#include "widgets/formrow.h"

class QLabel;

namespace kestrune {

class CommandButton;
class Field;
class ScriptBox;

// A window's client area, in twips.
struct ClientArea {
    int width, height;
};
void setClientArea(QWidget *window, const ClientArea &area);

// A button as a layout gives it: name, caption, position and size in twips.
struct ButtonPlace {
    std::string_view name;
    std::u16string_view caption;
    int left, top, width, height;

    constexpr Place place() const { return {name, left, top, width, height}; }
};

CommandButton *addButton(QWidget *parent, const ButtonPlace &button);

// A label of width 0 is left to fitLabels.
QLabel *addLabel(QWidget *parent, const Place &place, const QString &caption);
Field *addField(QWidget *parent, const Place &place, const QString &initial = {});

// A label whose text wraps at word boundaries inside its fixed box, from
// the top-left.
QLabel *addNote(QWidget *parent, const Place &place, const QString &text);

// A script box, named for screen readers by what it holds.
ScriptBox *addScriptBox(QWidget *parent, const Place &place, const QString &holds);

// Fits every label that was given no width of its own (width 0) into its
// row: from its left edge to the next control on its right, or to the edge
// of its parent. A control that reaches over the label's left edge pushes
// the caption clear of it with an indent, so nothing covers a caption.
void fitLabels(QWidget *window);

// Orders controls by the number their names end in (Text2 before Text10).
void sortByNumber(QList<QWidget *> &controls);

// How the eye reads a window's buttons: row by row, left to right, or
// column by column, top to bottom.
enum class ButtonOrder { RowByRow, ColumnByColumn };
void sortForReading(QList<QWidget *> &controls, ButtonOrder order);

// Makes the Tab key visit the widgets in this order.
void chainTabOrder(const QList<QWidget *> &order);

// The child of this name, which must exist.
template<typename T = QWidget>
T *child(const QWidget *parent, std::string_view name)
{
    const QString objectName = qstr(name);
    T *found = parent->findChild<T *>(objectName);
    Q_ASSERT_X(found, "child", qPrintable(objectName));
    return found;
}

} // namespace kestrune
