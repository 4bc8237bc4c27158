#include "widgets/scriptbox.h"

#include <QAccessibleWidget>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>
#include <utility>

namespace kestrune {

namespace {

// What a screen reader reads of a script box. Qt's own interface for a
// QPlainTextEdit gives a range of text with LF at each line break, where a
// copy of the same range puts CR LF on the clipboard: Orca, which confirms a
// copy when the selection it reads is in the clipboard's text, then says
// nothing. Here a range's text is what a copy of it gives, CR LF. Offsets
// stay the caret's positions, a line break one of them, and what is read by
// character, word or line stays as Qt reads it, a break read as a character
// being LF (a CR would be named aloud). A character's box is where the box
// shows it.
class ScriptBoxInterface : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit ScriptBoxInterface(ScriptBox *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    ScriptBox *box() const { return static_cast<ScriptBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->toPlainText() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value)
            QAccessibleWidget::setText(t, text);
        else if (!box()->isReadOnly())
            box()->setPlainText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectableText = true;
        s.multiLine = true;
        if (box()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = box()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            box()->setTextCursor(range(startOffset, endOffset));
    }

    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override { box()->setTextCursor(range(position, position)); }

    QString text(int startOffset, int endOffset) const override
    {
        return ScriptBox::withCrLf(range(startOffset, endOffset).selectedText());
    }
    int characterCount() const override { return box()->document()->characterCount() - 1; }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        return textOfUnit(unit(unit(offset, type).first - 1, type), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        return textOfUnit(unit(unit(offset, type).second, type), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset, int *endOffset) const override
    {
        return textOfUnit(unit(offset, type), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QString character = textOfRange(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QRect caret = box()->cursorRect(range(offset, offset));
        const QRect r(caret.left(), caret.top(), box()->fontMetrics().horizontalAdvance(character), caret.height());
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = box()->viewport()->mapFromGlobal(point);
        return box()->viewport()->rect().contains(inside) ? box()->cursorForPosition(inside).position() : -1;
    }

    void scrollToSubstring(int, int) override {}

    // The box's font, one run per line.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const int count = characterCount();
        if (offset == -2)
            offset = cursorPosition();
        if (offset == -1 || offset == count)
            offset = count - 1;
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        const QTextBlock block = box()->document()->findBlock(offset);
        *startOffset = block.position();
        *endOffset = block.position() + block.length();
        const QFont font = box()->font();
        QString attrs = QStringLiteral("font-family:\"%1\";").arg(font.families().value(0));
        if (font.pointSize() > 0)
            attrs += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
        attrs += QStringLiteral("font-weight:%1;font-style:%2;text-position:baseline;text-align:left;")
                     .arg(QLatin1StringView(font.weight() > QFont::Normal ? "bold" : "normal"),
                          QLatin1StringView(font.style() == QFont::StyleItalic    ? "italic"
                                            : font.style() == QFont::StyleOblique ? "oblique"
                                                                                  : "normal"));
        return attrs;
    }

    void deleteText(int startOffset, int endOffset) override { range(startOffset, endOffset).removeSelectedText(); }
    void insertText(int offset, const QString &text) override { range(offset, offset).insertText(text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        range(startOffset, endOffset).insertText(text);
    }

private:
    // A cursor on the box's text from one offset to the other.
    QTextCursor range(int startOffset, int endOffset) const
    {
        const int count = characterCount();
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(std::clamp(startOffset, 0, count));
        cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
        return cursor;
    }
    // The range as a unit is read: a line break LF.
    QString textOfRange(int startOffset, int endOffset) const
    {
        return range(startOffset, endOffset).selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    // Where the unit that holds the offset starts and ends, as Qt finds it.
    std::pair<int, int> unit(int offset, QAccessible::TextBoundaryType type) const
    {
        return QAccessible::qAccessibleTextBoundaryHelper(range(offset, offset), type);
    }
    QString textOfUnit(std::pair<int, int> unit, int *startOffset, int *endOffset) const
    {
        *startOffset = unit.first;
        *endOffset = unit.second;
        return textOfRange(unit.first, unit.second);
    }
};

QAccessibleInterface *scriptBoxInterface(const QString &, QObject *object)
{
    auto *box = qobject_cast<ScriptBox *>(object);
    return box ? new ScriptBoxInterface(box) : nullptr;
}

} // namespace

ScriptBox::ScriptBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    static const bool textKnown = [] {
        QAccessible::installFactory(scriptBoxInterface);
        return true;
    }();
    Q_UNUSED(textKnown);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab leaves the box, as in every other control, so the keyboard alone
    // can get in and out of it.
    setTabChangesFocus(true);
}

void ScriptBox::setScript(const QString &text)
{
    setPlainText(text);
}

QString ScriptBox::script() const
{
    return withCrLf(document()->toRawText());
}

QString ScriptBox::summary() const
{
    const QStringList lines = script().split(QStringLiteral("\r\n"));
    if (lines.join(QString()).trimmed().isEmpty())
        return QStringLiteral("%1: blank").arg(accessibleName());
    const QString count = lines.size() == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines.size());
    return QStringLiteral("%1: %2, %3").arg(accessibleName(), lines.first(), count);
}

QString ScriptBox::withCrLf(QString text)
{
    static const QString crlf = QStringLiteral("\r\n");
    text.replace(QChar::ParagraphSeparator, crlf);
    text.replace(QChar::LineSeparator, crlf);
    return text;
}

QMimeData *ScriptBox::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(withCrLf(textCursor().selectedText()));
    return data;
}

} // namespace kestrune
