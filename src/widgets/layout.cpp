/*
 * Creates named controls at positions given in twips, then settles what depends on their
 * neighbours: label widths, caption indents and the Tab order. addLabel marks a label of width 0
 * with a property, and fitLabels later looks for that mark. fitLabels reads the geometry of
 * siblings and the parent's width, so it has to run after the window is sized and its controls are
 * placed.
 */
#include "widgets/layout.h"

#include <QLabel>

#include <algorithm>

#include "widgets/commandbutton.h"
#include "widgets/scriptbox.h"
#include "widgets/twips.h"

namespace kestrune {

// Labels the layout leaves to us to size say so with this property.
static const char *const fitWidthProperty = "kestruneFitWidth";

void setUpWindow(QWidget *window, const QString &caption, int widthTwips, int heightTwips)
{
    window->setWindowTitle(caption);
    window->resize(twipsSize(widthTwips, heightTwips));
}

CommandButton *addButton(QWidget *parent, const ButtonPlace &place)
{
    auto *button = new CommandButton(qstr(place.caption), parent);
    button->setObjectName(qstr(place.name));
    button->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    return button;
}

QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption,
                 int left, int top, int width, int height)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Without this QLabel guesses the format, and a caption that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(twipsRect(left, top, width, height));
    if (width == 0)
        label->setProperty(fitWidthProperty, true);
    return label;
}

QLabel *addNote(QWidget *parent, const QString &name, const QString &text,
                int left, int top, int width, int height)
{
    QLabel *note = addLabel(parent, name, text, left, top, width, height);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    return note;
}

ScriptBox *addScriptBox(QWidget *parent, const QString &name, const QString &holds,
                        int left, int top, int width, int height)
{
    auto *box = new ScriptBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(holds);
    box->setGeometry(twipsRect(left, top, width, height));
    return box;
}

void sortByNumber(QList<QWidget *> &controls)
{
    // Reads the digits at the end of the name: "Text10" gives 10. A name without any gives an
    // empty string, which toInt turns into 0, so it sorts first; the stable sort keeps equal
    // numbers in their given order.
    const auto number = [](const QWidget *w) {
        const QString name = w->objectName();
        qsizetype i = name.size();
        while (i > 0 && name[i - 1].isDigit())
            --i;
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
        // A sibling shares the row if its height spans this middle line. A label with top 10 and
        // height 17 has its middle at 18, so a control starting at 19 is not in the row.
        const int middle = own.center().y();
        const bool fitWidth = label->property(fitWidthProperty).toBool();
        int right = parent->width();
        int indent = 0;
        for (QObject *o : parent->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            if (!other || other == label || other->isWindow())
                continue;
            const QRect r = other->geometry();
            if (middle < r.top() || middle > r.bottom())
                continue; // not in this row
            // A control further right limits the width: label left 10 and control left 90 give 80.
            // One that starts at or before the label's left edge and reaches over it sets the
            // indent. QRect::right() is the last pixel inside, hence the + 1: label left 20 and a
            // control covering 5 to 24 give 5.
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

void chainTabOrder(const QList<QWidget *> &order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void chainTabOrder(std::initializer_list<QWidget *> order)
{
    // The explicit QList picks the other overload; passing the initializer list on would call this
    // one again.
    chainTabOrder(QList<QWidget *>(order));
}

} // namespace kestrune
