// The Advanced window, driven from the main menu: each Make Advanced button
// writes its block into the output box, heading captions and body lines
// verbatim; the How To button, Cancel and Exit; the Tab order.

#include <QPlainTextEdit>

#include <algorithm>

#include "support/compare.h"
#include "support/expected.h"
#include "support/forms.h"
#include "support/harness.h"
#include "walk/model.h"
#include "widgets/formrow.h"
#include "widgets/rowform.h"
#include "widgets/scriptbox.h"
#include "windows/formwindow.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

using Ids = QList<WindowId>;

constexpr WindowId advanced = WindowId::Advanced;

// Read when a test runs: the form is made from texts of other files.
const expected::Form &form()
{
    return expected::advancedForm();
}

// Where an expected text is written.
QString source(const QString &part = {})
{
    const QString where = QStringLiteral("%1, advancedForm()").arg(QString::fromLatin1(expected::formsFile));
    return part.isEmpty() ? where : where + QStringLiteral(", block ") + part;
}

// Every body field holds something of its own, so a block that reads a
// field of another block, or misses one, shows in its text. The first are
// typed, the last pasted (keys cannot type them); a field of the form that
// neither list has (a new one) is typed " vN ".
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
    void everyBlockWithEveryFieldEmpty_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        for (const expected::FormPart &part : form().parts)
            QTest::newRow(qPrintable(part.name)) << part.button.name << part.fresh();
    }
    void everyBlockWithEveryFieldEmpty()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Harness app;
        app.open(advanced);
        app.click(advanced, button);
        COMPARE_TEXT(output(app), expected, source(QTest::currentDataTag()));
    }

    // Each block of the tests' form, by its button, with every field
    // holding its awkward text.
    void eachBlockWritesItsLines_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QMap<QString, QString> values;
        for (const auto &[field, text] : awkward)
            values.insert(field, text);
        for (const auto &[field, text] : pasted)
            values.insert(field, walk::firstLine(text));
        for (const expected::FormPart &part : form().parts)
            QTest::newRow(qPrintable(part.name)) << part.button.name << part.written([&values](int n) {
                return values.value(QStringLiteral("Text%1").arg(n), QStringLiteral(" v%1 ").arg(n));
            });
    }
    void eachBlockWritesItsLines()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Harness app;
        QWidget *window = app.open(advanced);
        for (const QString &field : form().fields())
            if (std::none_of(awkward.begin(), awkward.end(), [&](const auto &a) { return a.first == field; })
                && std::none_of(pasted.begin(), pasted.end(), [&](const auto &p) { return p.first == field; }))
                app.type(advanced, field, QStringLiteral(" v%1 ").arg(field.mid(4)));
        for (const auto &[field, text] : awkward)
            app.type(advanced, field, text);
        for (const auto &[field, text] : pasted)
            app.paste(advanced, field, text);
        const QMap<QString, QString> before = fieldTexts(window);

        app.click(advanced, button);
        const QString where = source(QTest::currentDataTag()) + ", with the awkward texts of tst_advanced.cpp";
        COMPARE_TEXT(output(app), expected, where);
        COMPARE_TEXT(copyAll(app.control(advanced, "Text21")), expected, where + ", copied");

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
        QStringList expected = form().tabOrder();
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), expected.first());
        expected << expected.takeFirst();
        COMPARE_LIST(tabWalk(window, int(expected.size())), expected,
                     source() + " (Tab order: block by block, buttonsAfterTheNextPart, tabAfterParts)");
    }

    void fieldsSayWhatTheyHold()
    {
        Harness app;
        QWidget *window = app.open(advanced);
        for (const QString &field : form().fields())
            COMPARE_TEXT(app.control(advanced, field)->accessibleName(), form().accessibleName(field),
                         source(form().partOf(field)->name) + ", the accessible name of " + field);
        for (const QString &box : form().boxes())
            COMPARE_TEXT(app.control(advanced, box)->accessibleName(), form().boxNames.value(box),
                         source() + ", boxNames, " + box);
        QStringList boxes;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
                boxes << w->objectName();
        boxes.sort();
        QStringList expectedBoxes = form().fields() + form().boxes();
        expectedBoxes.sort();
        COMPARE_LIST(boxes, expectedBoxes, source() + " (every field and box)");
        // Two blocks that share a heading too.
        const QString alike = namesAlike(window);
        QVERIFY2(alike.isEmpty(), qPrintable(alike));
    }

    // Two blocks under one heading, as a second ON=@DCLICK block would be:
    // each trigger is called by the heading and its place among those that
    // share it, and the heading labels neither's lines, so a screen reader
    // tells all the lines apart. A trigger of its own keeps its plain name.
    void blocksThatShareAHeadingAreNamedApart()
    {
        using namespace kestrune;
        constexpr FormRow first[] = {fixed(0, {"Label1", u"ON=@DCLICK"}), value(360, {"Text1", 0, 900}),
                                     value(720, {"Text2", 0, 900}), fixed(1080, {"Label2", u"ON=@CLICK"}),
                                     value(1440, {"Text3", 0, 900})};
        constexpr FormRow second[] = {fixed(0, {"Label3", u"ON=@DCLICK", 1200}), value(360, {"Text4", 1200, 900})};
        QWidget window;
        const std::span<const FormRow> parts[] = {first, second};
        addRows(&window, parts);
        const QString alike = namesAlike(&window);
        QVERIFY2(alike.isEmpty(), qPrintable(alike));
        const QMap<QString, QString> names{{"Text1", "ON=@DCLICK (1 of 2) line 1"},
                                           {"Text2", "ON=@DCLICK (1 of 2) line 2"},
                                           {"Text3", "ON=@CLICK line 1"},
                                           {"Text4", "ON=@DCLICK (2 of 2) line 1"}};
        for (auto it = names.begin(); it != names.end(); ++it)
            QCOMPARE(window.findChild<QWidget *>(it.key())->accessibleName(), it.value());
        QCOMPARE(window.findChild<QLabel *>("Label1")->buddy(), nullptr);
        QCOMPARE(window.findChild<QLabel *>("Label3")->buddy(), nullptr);
        QCOMPARE(window.findChild<QLabel *>("Label2")->buddy(), window.findChild<QWidget *>("Text3"));

        // Their buttons, captioned alike, are told apart the same way.
        constexpr std::u16string_view make = u"Make Advanced";
        constexpr FormRow third[] = {fixed(0, {"Label4", u"ON=@DCLICK", 2400}), value(360, {"Text5", 2400, 900})};
        const FormPart blocks[] = {{first, {"Command1", make, 0, 1800, 900, 495}, "Text9"},
                                   {second, {"Command2", make, 1200, 1800, 900, 495}, "Text9"},
                                   {third, {"Command3", make, 2400, 1800, 900, 495}, "Text9"}};
        const FormTable table{WindowId::Advanced, script::KeySource::Captions, blocks, {}};
        QCOMPARE(partButtonName(table, blocks[0]), QStringLiteral("Make Advanced, ON=@DCLICK and ON=@CLICK"));
        QCOMPARE(partButtonName(table, blocks[1]), QStringLiteral("Make Advanced, ON=@DCLICK (1 of 2)"));
        QCOMPARE(partButtonName(table, blocks[2]), QStringLiteral("Make Advanced, ON=@DCLICK (2 of 2)"));
    }

    // A screen reader reports each trigger's heading as the label of the
    // trigger's first line, and that line as labelled by it.
    void headingsLabelTheirFirstLines_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("field");
        for (const QString &field : form().fields()) {
            int i = 0;
            const expected::FormRow *row = form().rowOf(field, &i);
            if (const QString label = row->fields[i].label; !label.isEmpty())
                QTest::newRow(qPrintable(form().spokenName(field))) << label << field;
        }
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
