#pragma once

#include <QLabel>

namespace kestrune {

// A label whose text wraps at word boundaries inside its fixed box, from the
// top-left. It looks and behaves as any label; a screen reader reads its
// text line by line as the note shows it (Qt gives a label's text only as
// its name, one piece however many lines it takes: a listener could not go
// back a line).
class Note : public QLabel
{
    Q_OBJECT
public:
    explicit Note(const QString &text, QWidget *parent = nullptr);

    // The note's lines as it draws them: where each starts in the text and
    // how long it is, the line break that ends it included.
    struct Line {
        qsizetype start, length;
        QRectF box; // in the note's own coordinates
    };
    QList<Line> lines() const;
};

} // namespace kestrune
