#include "widgets/note.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

// What a screen reader reads of a note: the text a label gives (its name,
// read only), and the same text through the text interface, which Qt does
// not give a label. Orca's flat review builds its lines from that
// interface's lines and the boxes of their characters; without it, it takes
// the name as one line.
class NoteInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NoteInterface(Note *note)
        : QAccessibleWidget(note, QAccessible::StaticText)
    {
    }

    Note *note() const { return static_cast<Note *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return note()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Nothing in a note is selected and there is no caret.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int startOffset, int endOffset) const override
    {
        return note()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(note()->text().size()); }

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // A line is a line as the note draws it; every other unit is Qt's.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset) - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        return lineText(lineAt(offset) + 1, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const int at = lineAt(offset);
        if (offset < 0 || offset >= characterCount() || at < 0)
            return {};
        QTextLayout layout;
        layOut(layout);
        const QTextLine line = layout.lineAt(at);
        const qreal left = line.cursorToX(offset);
        const qreal right = offset + 1 < line.textStart() + line.textLength() ? line.cursorToX(offset + 1) : line.naturalTextWidth();
        // A line break, which draws nothing, is a pixel wide; what the note
        // cuts off at its foot is not shown.
        const QRectF box(left, line.y(), std::max<qreal>(right - left, 1), line.height());
        const QRect shown = box.toAlignedRect() & note()->contentsRect();
        return QRect(note()->mapToGlobal(shown.topLeft()), shown.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = note()->mapFromGlobal(point);
        QTextLayout layout;
        layOut(layout);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (inside.y() >= line.y() && inside.y() < line.y() + line.height() && inside.x() >= 0
                && inside.x() < line.naturalTextWidth())
                return line.xToCursor(inside.x());
        }
        return -1;
    }

    // The note's text laid out as the note lays it out.
    void layOut(QTextLayout &layout) const;

private:
    // The line that holds the offset (the end of the text: the last line).
    int lineAt(int offset) const
    {
        const QList<Note::Line> lines = note()->lines();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (offset < lines[i].start + lines[i].length)
                return int(i);
        return offset == characterCount() ? int(lines.size()) - 1 : -1;
    }
    QString lineText(int at, int *startOffset, int *endOffset) const
    {
        const QList<Note::Line> lines = note()->lines();
        if (at < 0 || at >= lines.size()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = int(lines[at].start);
        *endOffset = int(lines[at].start + lines[at].length);
        return text(*startOffset, *endOffset);
    }
};

QAccessibleInterface *noteInterface(const QString &, QObject *object)
{
    auto *note = qobject_cast<Note *>(object);
    return note ? new NoteInterface(note) : nullptr;
}

// A label draws plain text as QPainter::drawText does in its contents: each
// break of the text a new line, lines broken between words at the width,
// each line a leading below the last and put on a whole pixel.
void layOutNote(const QLabel *label, QTextLayout &layout)
{
    QString text = label->text();
    text.replace(u'\n', QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const QRect inside = label->contentsRect();
    const qreal leading = QFontMetricsF(label->font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(inside.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(inside.left(), inside.top() + height));
        height += line.height();
    }
    layout.endLayout();
}

void NoteInterface::layOut(QTextLayout &layout) const
{
    layOutNote(note(), layout);
}

} // namespace

Note::Note(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    static const bool linesKnown = [] {
        QAccessible::installFactory(noteInterface);
        return true;
    }();
    Q_UNUSED(linesKnown);
    // Set once the note is a note, so that a screen reader listening is
    // given the note's interface and not a label's.
    setText(text);
}

QList<Note::Line> Note::lines() const
{
    QTextLayout layout;
    layOutNote(this, layout);
    QList<Line> all;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        all.append({line.textStart(), line.textLength(), line.rect()});
    }
    return all;
}

} // namespace kestrune
