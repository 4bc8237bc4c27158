#pragma once

#include <QPlainTextEdit>

namespace kestrune {

// A multi-line box for script text: editable, no scroll bars, long lines
// wrapped. It reads back and copies exactly the text it was given, lines
// joined by CR LF; a QPlainTextEdit on its own turns every break into LF.
class ScriptBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ScriptBox(QWidget *parent = nullptr);

    // Replaces the whole content.
    void setScript(const QString &text);
    // The content, lines joined by CR LF.
    QString script() const;
    // What the box holds, said in a breath: its name, its first line and
    // how many lines there are ("Part 1 script: [CHARDEF , 17 lines"), or
    // that it is blank.
    QString summary() const;

    // The box's own line breaks (U+2029 between blocks, U+2028 within one)
    // written as CR LF.
    static QString withCrLf(QString text);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace kestrune
