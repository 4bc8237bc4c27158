#include "widgets/scriptbox.h"

#include <QMimeData>
#include <QTextBlock>

namespace kestrune {

ScriptBox::ScriptBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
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
