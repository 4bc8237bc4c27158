// The Advanced window, driven from the main menu: each Make Advanced button
// writes its block into the output box, heading captions and body lines
// verbatim; the How To button, Cancel and Exit; the Tab order.

#include <QPlainTextEdit>

#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

using Ids = QList<WindowId>;

constexpr WindowId advanced = WindowId::Advanced;

// Every body field holds something of its own, so a block that reads a
// field of another block, or misses one, shows in its text. The first are
// typed, the last pasted (keys cannot type them).
const QList<std::pair<QString, QString>> awkward = {
    {"Text1", "  SRC.SAY hi"},
    {"Text2", "trailing  "},
    {"Text3", "]"},
    {"Text4", "="},
    {"Text6", ""},
    {"Text7", "ON=@DCLICK"},
    {"Text8", ""},
    {"Text9", "[ITEMDEF x]"},
    {"Text10", " "},
    {"Text11", "SRC.NEWITEM=i_fish stakes"},
    {"Text14", "TIMER=5"},
    {"Text15", ""},
    {"Text16", "\\r\\n"},
    {"Text17", "SRC.SAY You will pay!"},
    {"Text18", "x=y=z"},
    {"Text19", ""},
    {"Text20", "end  "},
};
const QList<std::pair<QString, QString>> pasted = {
    {"Text5", u"Привет 東京"_qs},
    {"Text12", "a\tb"},
    // A pasted line break adds no line: the field keeps the first line.
    {"Text13", "\"most\"\r\nSRC.SAY second line"},
};

class Advanced : public QObject
{
    Q_OBJECT

    static QString output(Harness &app) { return app.control<ScriptBox>(advanced, "Text21")->script(); }

private slots:
    void equipWithEveryFieldEmpty()
    {
        Harness app;
        app.open(advanced);
        app.click(advanced, "Command1"); // Make Advanced, Equip
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks("ON=@EQUIP\r\n\r\n\r\n\r\nON=@UNEQUIP\r\n\r\n\r\n"));
    }

    void eachBlockWritesItsLines_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Equip") << "Command1"
                               << u"ON=@EQUIP\r\n  SRC.SAY hi\r\ntrailing  \r\n]\r\n"
                                  u"ON=@UNEQUIP\r\n=\r\nПривет 東京\r\n"_qs;
        QTest::newRow("Double click") << "Command2" << "ON=@DCLICK\r\nON=@DCLICK\r\n\r\n[ITEMDEF x]\r\n ";
        QTest::newRow("Click") << "Command3" << "ON=@CLICK\r\nSRC.NEWITEM=i_fish stakes\r\na\tb\r\n\"most\"";
        QTest::newRow("Timer") << "Command4" << "ON=@TIMER\r\nTIMER=5\r\n\r\n\\r\\n";
        QTest::newRow("Damage") << "Command5" << "ON=@DAMAGE\r\nSRC.SAY You will pay!\r\nx=y=z\r\n\r\nend  ";
    }
    void eachBlockWritesItsLines()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Harness app;
        QWidget *window = app.open(advanced);
        for (const auto &[field, text] : awkward)
            app.type(advanced, field, text);
        for (const auto &[field, text] : pasted)
            app.paste(advanced, field, text);
        const QMap<QString, QString> before = fieldTexts(window);

        app.click(advanced, button);
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks(expected));
        QCOMPARE(visibleBreaks(copyAll(app.control(advanced, "Text21"))), visibleBreaks(expected));

        // Only the output box changed, and no window came or went.
        QMap<QString, QString> after = fieldTexts(window);
        after.insert("Text21", before.value("Text21"));
        QCOMPARE(after, before);
        QCOMPARE(app.visibleWindows(), Ids{advanced});
    }

    void aBlockReplacesWhatTheBoxHeld()
    {
        Harness app;
        app.open(advanced);
        app.type(advanced, "Text17", "hit");
        app.type(advanced, "Text11", "clicked");
        app.click(advanced, "Command5"); // Damage
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks("ON=@DAMAGE\r\nhit\r\n\r\n\r\n"));

        auto *box = app.control<QPlainTextEdit>(advanced, "Text21");
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "typed by hand");
        app.click(advanced, "Command3"); // Click
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks("ON=@CLICK\r\nclicked\r\n\r\n"));
    }

    // The headings are the labels' captions when the button is pressed.
    void headingsAreReadFromTheLabels()
    {
        Harness app;
        app.open(advanced);
        app.control<QLabel>(advanced, "Label2")->setText("ON=@STEP");
        app.control<QLabel>(advanced, "Label3")->setText("ON=@DROP");
        app.type(advanced, "Text4", "x");
        app.click(advanced, "Command1"); // Equip
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks("ON=@STEP\r\n\r\n\r\n\r\nON=@DROP\r\nx\r\n\r\n"));
    }

    void cancelAndBackKeepsEverything()
    {
        Harness app;
        QWidget *window = app.open(advanced);
        app.type(advanced, "Text7", "SRC.SAY back");
        app.type(advanced, "Text20", " last ");
        app.click(advanced, "Command2"); // Double click
        const QMap<QString, QString> before = fieldTexts(window);
        const QString script = output(app);

        app.press(advanced, "Cancel");
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        app.open(advanced);
        QCOMPARE(app.window(advanced), window);
        QCOMPARE(app.visibleWindows(), Ids{advanced});
        QCOMPARE(fieldTexts(window), before);
        QCOMPARE(visibleBreaks(output(app)), visibleBreaks(script));
        QCOMPARE(script, QString("ON=@DCLICK\r\nSRC.SAY back\r\n\r\n\r\n"));
    }

    void howToTwiceShowsOneWindow()
    {
        Harness app;
        app.open(advanced);
        app.press(advanced, "How To");
        QWidget *howTo = app.window(WindowId::HowTo);
        app.press(advanced, "How To"); // again
        QCOMPARE(app.window(WindowId::HowTo), howTo);
        QCOMPARE(app.visibleWindows(), (Ids{advanced, WindowId::HowTo}));
        // A window of its own, belonging to no other.
        QVERIFY(howTo->isWindow());
        QCOMPARE(howTo->parentWidget(), nullptr);
        int shown = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            shown += w->objectName() == "Form8" && w->isVisible();
        QCOMPARE(shown, 1);
    }

    void howToStaysOpenAfterCancel()
    {
        Harness app;
        app.open(advanced);
        app.press(advanced, "How To");
        app.press(advanced, "Cancel");
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::MainMenu, WindowId::HowTo}));
        QVERIFY(!app.ended());
    }

    void exitEndsWhileHowToIsOpen()
    {
        Harness app;
        app.open(advanced);
        app.type(advanced, "Text1", "unsaved");
        app.press(advanced, "How To");
        app.press(advanced, "Exit");
        QCOMPARE(app.timesEnded(), 1);
        QCOMPARE(app.visibleWindows(), Ids{});
    }

    void tabOrderAndFirstFocus()
    {
        Harness app;
        QWidget *window = app.open(advanced);
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), QString("Text1"));
        const QStringList expected{
            "Text2",  "Text3",    "Text4",    "Text5",    "Text6",    "Command1", "Text7",    "Text8",
            "Text9",  "Text10",   "Command2", "Text11",   "Text12",   "Text13",   "Command3", "Text14",
            "Text15", "Text16",   "Text17",   "Text18",   "Text19",   "Text20",   "Command4", "Command5",
            "Text21", "Command6", "Command7", "Command8", "Text1",
        };
        QCOMPARE(tabWalk(window, int(expected.size())), expected);
    }

    void fieldsSayWhatTheyHold()
    {
        Harness app;
        QWidget *window = app.open(advanced);
        QCOMPARE(app.control(advanced, "Text1")->accessibleName(), QString("ON=@EQUIP line 1"));
        QCOMPARE(app.control(advanced, "Text6")->accessibleName(), QString("ON=@UNEQUIP line 3"));
        QCOMPARE(app.control(advanced, "Text10")->accessibleName(), QString("ON=@DCLICK line 4"));
        QCOMPARE(app.control(advanced, "Text14")->accessibleName(), QString("ON=@TIMER line 1"));
        QCOMPARE(app.control(advanced, "Text21")->accessibleName(), expected::advancedBoxName);
        QSet<QString> names;
        const QList<QWidget *> boxes = window->findChildren<QWidget *>();
        for (QWidget *w : boxes) {
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
                continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            names.insert(w->accessibleName());
        }
        QCOMPARE(names.size(), 21);
    }

    // A screen reader reports each trigger's heading as the label of the
    // trigger's first line, and that line as labelled by it.
    void headingsLabelTheirFirstLines_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("field");
        QTest::newRow("ON=@EQUIP") << "Label2" << "Text1";
        QTest::newRow("ON=@UNEQUIP") << "Label3" << "Text4";
        QTest::newRow("ON=@DCLICK") << "Label4" << "Text7";
        QTest::newRow("ON=@CLICK") << "Label5" << "Text11";
        QTest::newRow("ON=@TIMER") << "Label6" << "Text14";
        QTest::newRow("ON=@DAMAGE") << "Label7" << "Text17";
    }
    void headingsLabelTheirFirstLines()
    {
        QFETCH(QString, heading);
        QFETCH(QString, field);
        Harness app;
        app.open(advanced);
        QCOMPARE(accessibleRelations(app.control(advanced, heading), QAccessible::Labelled), QStringList{field});
        QCOMPARE(accessibleRelations(app.control(advanced, field), QAccessible::Label), QStringList{heading});
    }
};

} // namespace

QTEST_MAIN(Advanced)
#include "tst_advanced.moc"
