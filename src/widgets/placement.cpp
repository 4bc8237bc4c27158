/*
 * Turns a layout's twips into named child widgets in pixels, then settles label widths and
 * keyboard order. Labels of width 0 are only marked when made; fitLabels measures their
 * neighbours, so it must run after the controls of a row are in place. The sort functions reorder
 * the caller's list, which chainTabOrder then links into the Tab order.
 */
#include "widgets/placement.h"

#include <QLabel>

#include <algorithm>
#include <utility>

#include "base/strings.h"
#include "base/twips.h"
#include "widgets/commandbutton.h"
#include "widgets/field.h"
#include "widgets/note.h"
#include "widgets/scriptbox.h"

namespace kestrune {

// Labels the layout leaves to us to size say so with this property.
static const char *const fitWidthProperty = "kestruneFitWidth";

static QRect twipsRect(const Place &place)
{
    return twipsRect(place.left, place.top, place.width, place.height);
}

void setClientArea(QWidget *window, const ClientArea &area)
{
    window->resize(twipsSize(area.width, area.height));
}

CommandButton *addButton(QWidget *parent, const ButtonPlace &button)
{
    auto *made = new CommandButton(qstr(button.caption), parent);
    made->setObjectName(qstr(button.name));
    made->setGeometry(twipsRect(button.place()));
    return made;
}

// Names and places a label made for a layout.
static QLabel *placeLabel(QLabel *label, const Place &place)
{
    label->setObjectName(qstr(place.name));
    // Keeps a caption with angle brackets or ampersand codes from being taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(twipsRect(place));
    // The mark outlives the resize, so a later fitLabels can still tell this label from one with a
    // width of its own.
    if (place.width == 0)
        label->setProperty(fitWidthProperty, true);
    return label;
}

QLabel *addLabel(QWidget *parent, const Place &place, const QString &caption)
{
    return placeLabel(new QLabel(caption, parent), place);
}

Field *addField(QWidget *parent, const Place &place, const QString &initial)
{
    auto *field = new Field(parent);
    field->setObjectName(qstr(place.name));
    field->setGeometry(twipsRect(place));
    field->setText(initial);
    return field;
}

QLabel *addNote(QWidget *parent, const Place &place, const QString &text)
{
    QLabel *note = placeLabel(new Note(text, parent), place);
    // Replaces the vertical centring that placeLabel has just set.
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    return note;
}

ScriptBox *addScriptBox(QWidget *parent, const Place &place, const QString &holds)
{
    auto *box = new ScriptBox(parent);
    box->setObjectName(qstr(place.name));
    box->setAccessibleName(holds);
    box->setGeometry(twipsRect(place));
    return box;
}

void sortByNumber(QList<QWidget *> &controls)
{
    const auto number = [](const QWidget *w) {
        const QString name = w->objectName();
        qsizetype i = name.size();
        while (i > 0 && name[i - 1].isDigit())
            --i;
        // "Text10" gives 10; a name with no digits at its end gives 0 and sorts first.
        return name.mid(i).toInt();
    };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](const QWidget *a, const QWidget *b) { return number(a) < number(b); });
}

void fitLabels(QWidget *window)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QWidget *parent = label->parentWidget();
        const QRect own = label->geometry();
        // A control is in the label's row if it crosses the label's middle, so tops and heights
        // may differ.
        const int middle = own.center().y();
        const bool fitWidth = label->property(fitWidthProperty).toBool();
        int right = parent->width();
        int indent = 0;
        for (QObject *o : parent->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            // A window's geometry is in screen coordinates and can't be compared with the label's.
            if (!other || other == label || other->isWindow())
                continue;
            const QRect r = other->geometry();
            if (middle < r.top() || middle > r.bottom())
                continue; // not in this row
            // With the label at 100 and controls starting at 160 and 220, right ends at 160 and
            // the width is 60.
            if (r.left() > own.left())
                right = std::min(right, r.left());
            else if (r.right() >= own.left())
                indent = std::max(indent, r.right() + 1 - own.left());
        }
        if (fitWidth)
            label->resize(right - own.left(), own.height());
        if (indent > 0)
            label->setIndent(indent);
    }
}

void sortForReading(QList<QWidget *> &controls, ButtonOrder order)
{
    // Positions are relative to the parent, and tops (or lefts) must match exactly to count as one
    // row (or column).
    std::stable_sort(controls.begin(), controls.end(), [order](const QWidget *a, const QWidget *b) {
        const QPoint p = a->pos(), q = b->pos();
        return order == ButtonOrder::RowByRow ? std::pair(p.y(), p.x()) < std::pair(q.y(), q.x())
                                              : std::pair(p.x(), p.y()) < std::pair(q.x(), q.y());
    });
}

void chainTabOrder(const QList<QWidget *> &order)
{
    // Each call puts the second widget after the first, so pairs are linked front to back; fewer
    // than two widgets change nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace kestrune
