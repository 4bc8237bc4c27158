#pragma once

#include <QLineEdit>

namespace kestrune {

// A single-line field. It never holds a line break: text typed, pasted,
// dropped or set with a CR, LF, U+2028 or U+2029 in it keeps only what comes
// before the first break, as a classic single-line box keeps the first line
// of a pasted text. Without this one field could add lines to a script.
class Field : public QLineEdit
{
    Q_OBJECT
public:
    explicit Field(QWidget *parent = nullptr);

    static bool isLineBreak(QChar c);
    static bool hasLineBreak(const QString &text);

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    class FirstLineOnly;
    void rememberEditPoint();
    qsizetype editStart = 0;
    qsizetype editLength = 0;
    bool holdEditPoint = false;
};

} // namespace kestrune
