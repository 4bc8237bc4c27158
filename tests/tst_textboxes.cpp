// The two text boxes every window uses: a field that never holds a line
// break, and a script box that reads back and copies CR LF exactly.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

#include "app/look.h"
#include "support/harness.h"
#include "widgets/field.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The box's selection as a screen reader reads it.
QString readSelection(ScriptBox *box)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    return text->text(start, end);
}

} // namespace

class TextBoxes : public QObject
{
    Q_OBJECT
private:
    enum class Way { SetText, Paste, Drop };

private slots:
    void initTestCase() { applyLook(); }

    void fieldKeepsOnlyTheFirstLineOfWhatComesIn_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("editStart");  // the cursor, or where the selection starts
        QTest::addColumn<int>("editLength"); // how much is selected
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("after");
        const struct {
            const char *name;
            QString incoming, firstLine;
        } breaks[] = {
            {"LF", "one\ntwo", "one"},
            {"CR LF", "one\r\ntwo\r\n", "one"},
            {"CR", "one\rtwo", "one"},
            {"line separator", QString("one") + QChar::LineSeparator + "two", "one"},
            {"paragraph separator", QString("one") + QChar::ParagraphSeparator + "two", "one"},
            {"break first", "\nsecond", ""},
        };
        for (const auto &b : breaks) {
            QTest::addRow("set text, %s", b.name) << int(Way::SetText) << "old" << 0 << 0 << b.incoming << b.firstLine;
            QTest::addRow("paste into empty, %s", b.name) << int(Way::Paste) << "" << 0 << 0 << b.incoming << b.firstLine;
        }
        // Pasting in the middle keeps what was there on both sides.
        QTest::newRow("paste in the middle") << int(Way::Paste) << "ab" << 1 << 0 << "X\nY" << "aXb";
        QTest::newRow("paste over a selection") << int(Way::Paste) << "abcd" << 1 << 2 << "X\nY" << "aXd";
        QTest::newRow("paste over all, ends alike") << int(Way::Paste) << "old" << 0 << 3 << "\nsecond" << "";
        QTest::newRow("paste, tab kept") << int(Way::Paste) << "" << 0 << 0 << "a\tb\nc" << "a\tb";
        QTest::newRow("paste, no break") << int(Way::Paste) << "ab" << 2 << 0 << " c=]" << "ab c=]";
        QTest::newRow("drop") << int(Way::Drop) << "ab" << 2 << 0 << "cd\r\nef" << "abcd";
    }
    void fieldKeepsOnlyTheFirstLineOfWhatComesIn()
    {
        QFETCH(int, way);
        QFETCH(QString, before);
        QFETCH(int, editStart);
        QFETCH(int, editLength);
        QFETCH(QString, incoming);
        QFETCH(QString, after);

        Field field;
        field.setText(before);
        if (editLength > 0)
            field.setSelection(editStart, editLength);
        else
            field.setCursorPosition(editStart);
        switch (Way(way)) {
        case Way::SetText:
            field.setText(incoming);
            break;
        case Way::Paste:
            QApplication::clipboard()->setText(incoming);
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
            break;
        case Way::Drop: {
            auto *data = new QMimeData;
            data->setText(incoming);
            const QPoint at(field.width() - 2, field.height() / 2); // after the text
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &enter);
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &drop);
            delete data;
            break;
        }
        }
        QCOMPARE(visibleBreaks(field.text()), visibleBreaks(after));
    }

    // A selection made where the cursor already stands (a double-click on a
    // word with the cursor at the word's end): the paste replaces the
    // selection and what follows it stays.
    void pasteOverASelectionThatDidNotMoveTheCursor()
    {
        Field field;
        field.setText(QStringLiteral("abcd"));
        field.setCursorPosition(3);
        field.setSelection(1, 2);
        QCOMPARE(field.selectedText(), QStringLiteral("bc"));
        QCOMPARE(field.cursorPosition(), 3);
        QApplication::clipboard()->setText(QStringLiteral("X\nY"));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(visibleBreaks(field.text()), QStringLiteral("aXd"));
    }

    void fieldTakesAnyOtherText()
    {
        Field field;
        const QString awkward = QStringLiteral("  ]=}{\" Ünïcödé 日本語 עברית \u00a0\t ");
        field.setText(awkward);
        QCOMPARE(field.text(), awkward);
        // The box's own limit is the only one.
        field.setText(QString(40000, QLatin1Char('x')));
        QCOMPARE(field.text().size(), 32767);
    }

    void scriptBoxReadsAndCopiesWhatItWasGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lines") << "[ITEMDEF ]\r\nID=\r\nNAME=";
        QTest::newRow("empty") << "";
        QTest::newRow("one space") << " ";
        QTest::newRow("ends with a break") << "ON=@EQUIP\r\n\r\n\r\n";
        QTest::newRow("blank lines") << "\r\n\r\nx";
        QTest::newRow("spaces and tabs kept") << "  NAME=  x \t\r\n\t";
        QTest::newRow("no-break space kept") << QStringLiteral("NAME=a\u00a0b");
        QTest::newRow("non-Latin") << QStringLiteral("NAME=Меч 剣 سيف");
        QTest::newRow("a long line") << QString(5000, QLatin1Char('w'));
    }
    void scriptBoxReadsAndCopiesWhatItWasGiven()
    {
        QFETCH(QString, text);
        ScriptBox box;
        box.setScript(text);
        QCOMPARE(visibleBreaks(box.script()), visibleBreaks(text));
        QCOMPARE(visibleBreaks(copyAll(&box)), visibleBreaks(text));
    }

    void scriptBoxWritesTheUsersBreaksAsCrLf()
    {
        ScriptBox box;
        box.setScript(QStringLiteral("a"));
        box.moveCursor(QTextCursor::End);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("b"));
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier); // a line separator
        QTest::keyClicks(&box, QStringLiteral("c"));
        QApplication::clipboard()->setText(QStringLiteral("\nd\r\ne"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        const QString expected = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne");
        QCOMPARE(visibleBreaks(box.script()), visibleBreaks(expected));
        QCOMPARE(visibleBreaks(copyAll(&box)), visibleBreaks(expected));
    }

    void scriptBoxHasNoScrollBarsAndWraps()
    {
        ScriptBox box;
        QCOMPARE(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        box.resize(100, 100);
        box.setScript(QString(200, QLatin1Char('w')));
        box.show();
        QCOMPARE(box.document()->blockCount(), 1);
        QVERIFY(box.document()->firstBlock().layout()->lineCount() > 1);
    }

    // A long line of words, typed into the display window's box, breaks
    // only at a space: every line of the wrapped text but the last ends
    // with one, and no word is split.
    void aLongLineWrapsBetweenWords()
    {
        Harness app;
        app.open(WindowId::Display);
        auto *box = app.control<ScriptBox>(WindowId::Display, QStringLiteral("Text1"));
        box->selectAll();
        const QString line = QStringLiteral(
            "SRC.SYSMESSAGE You know when you mine and you dclick a shovel or pickaxe a message says where "
            "would you like to mine well thats what this does used very much like SAY");
        QTest::keyClicks(box, line);
        QCOMPARE(box->script(), line);
        const QTextLayout *layout = box->document()->firstBlock().layout();
        QVERIFY(layout->lineCount() > 2);
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine wrapped = layout->lineAt(i);
            const QString shown = line.mid(wrapped.textStart(), wrapped.textLength());
            QVERIFY2(shown.endsWith(QLatin1Char(' ')), qPrintable(QStringLiteral("line %1 ends inside a word: \"%2\"").arg(i + 1).arg(shown)));
        }
    }

    // Copying a part of a script box puts exactly that part on the
    // clipboard, CR LF and all: a word picked with a double-click, and
    // whole lines and a piece of the next picked with Shift and the arrows.
    void copyingAPartGivesExactlyThatPart()
    {
        Harness app;
        app.open(WindowId::Armour);
        app.type(WindowId::Armour, QStringLiteral("Text1"), QStringLiteral("i_helm"));
        app.type(WindowId::Armour, QStringLiteral("Text3"), QStringLiteral("Iron helm"));
        app.type(WindowId::Armour, QStringLiteral("Text5"), QStringLiteral("12"));
        app.click(WindowId::Armour, QStringLiteral("Command1"));
        auto *box = app.control<ScriptBox>(WindowId::Display, QStringLiteral("Text1"));
        const QStringList lines = box->script().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(2), QStringLiteral("NAME=Iron helm"));

        // "Iron", double-clicked in its middle.
        QTextCursor at(box->document());
        at.setPosition(int(lines[0].size() + lines[1].size() + 4 + QStringLiteral("NAME=Ir").size()));
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, box->cursorRect(at).center());
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(visibleBreaks(QApplication::clipboard()->text()), QStringLiteral("Iron"));
        QCOMPARE(visibleBreaks(readSelection(box)), QStringLiteral("Iron"));

        // From the start of the second line: three lines down and three
        // characters on.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        const QString part = lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n" + lines[4].left(3);
        QCOMPARE(visibleBreaks(QApplication::clipboard()->text()), visibleBreaks(part));
        // The bytes a paste elsewhere receives.
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), part.toUtf8());
        // A screen reader confirms a copy when the selection it reads is in
        // the clipboard's text.
        QCOMPARE(visibleBreaks(readSelection(box)), visibleBreaks(part));
    }

    // What a screen reader reads of a box as the caret goes through it:
    // each line without its break at the caret's offsets, a break read as
    // one character, LF (a CR would be named aloud), each line under the
    // one before.
    void screenReaderReadsTheBoxAsTheCaretGoes()
    {
        Harness app;
        app.open(WindowId::Armour);
        app.click(WindowId::Armour, QStringLiteral("Command1"));
        auto *box = app.control<ScriptBox>(WindowId::Display, QStringLiteral("Text1"));
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
        QVERIFY(text);
        const QStringList lines = box->script().split(QStringLiteral("\r\n"));
        QCOMPARE(text->characterCount(), box->toPlainText().size());
        int top = -1;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            int start = -1, end = -1;
            QCOMPARE(text->textAtOffset(block.position(), QAccessible::LineBoundary, &start, &end),
                     lines.value(block.blockNumber()));
            QCOMPARE(start, block.position());
            if (block.next().isValid()) {
                const int at = block.position() + block.length() - 1;
                QCOMPARE(visibleBreaks(text->textAtOffset(at, QAccessible::CharBoundary, &start, &end)),
                         QStringLiteral("<LF>"));
                QCOMPARE(end - start, 1);
            }
            const QRect first = text->characterRect(block.position());
            QVERIFY2(first.top() > top,
                     qPrintable(QStringLiteral("line %1 is not below the one before").arg(block.blockNumber() + 1)));
            top = first.top();
        }
        QTextCursor caret = box->textCursor();
        caret.setPosition(int(lines[0].size()) + 1 + 2);
        box->setTextCursor(caret);
        QCOMPARE(text->cursorPosition(), caret.position());
    }
};

QTEST_MAIN(TextBoxes)
#include "tst_textboxes.moc"
