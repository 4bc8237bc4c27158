// The Humans & Animals window, driven from the main menu: the two parts it
// writes into its own boxes, byte for byte, the boxes left alone by the other
// part's button, Cancel and back, copying, and the Tab order.

#include <QLineEdit>

#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

const QString crlf = QStringLiteral("\r\n");

using expected::freshPart1;
using expected::freshPart2;

QString boxText(Harness &app, const QString &box)
{
    return app.control<ScriptBox>(WindowId::Animals, box)->script();
}

// Types a new last line into a box by hand: Enter, then the text.
void addLineByHand(Harness &app, const QString &box, const QString &text)
{
    auto *b = app.control<ScriptBox>(WindowId::Animals, box);
    b->moveCursor(QTextCursor::End);
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClicks(b, text);
}

#define COMPARE_SCRIPT(actual, expected) \
    QCOMPARE(visibleBreaks(actual), visibleBreaks(expected))

} // namespace

class CharacterWindowTest : public QObject
{
    Q_OBJECT
private:
    // Each part: its button, its box, the other box, its lines when fresh.
    static void addBothParts()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("otherBox");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("P1") << "Command1" << "Text40" << "Text41" << freshPart1;
        QTest::newRow("P2") << "Command4" << "Text41" << "Text40" << freshPart2;
    }

private slots:
    void onAFreshWindow_data()
    {
        addBothParts();
    }
    void onAFreshWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, otherBox);
        QFETCH(QStringList, lines);
        Harness app;
        app.open(WindowId::Animals);
        app.click(WindowId::Animals, button);
        COMPARE_SCRIPT(boxText(app, box), lines.join(crlf));
        QCOMPARE(boxText(app, otherBox), QString());
        // The window stays; nothing else is shown or hidden.
        QCOMPARE(app.visibleWindows(), QList<WindowId>{WindowId::Animals});
    }

    // Every field holds something a careless generator would spoil: spaces
    // at either end, brackets, braces, commas and equals signs, non-Latin
    // text, and a pasted line break of which only the first line stays.
    void writesEveryValueAsItStands()
    {
        Harness app;
        app.open(WindowId::Animals);
        const QList<std::pair<const char *, QString>> typed{
            {"Text1", "  wolf]"},      {"Text2", "c_wolf="},      {"Text3", "Grey Wolf "},
            {"Text4", "0xE1"},         {"Text5", "{snd}"},        {"Text7", "5,10"},
            {"Text8", " 12"},          {"Text9", "3 hides,1 meat"}, {"Text10", "MT_WALK"},
            {"Text11", "MT_RUN, "},    {"Text12", "t_meat;t_fish"}, {"Text13", "[den]"},
            {"Text15", "ON=@Death"},   {"Text16", "0"},           {"Text17", "-1"},
            {"Text18", "}"},           {"Text19", "  "},          {"Text20", "x"},
            {"Text21", "{"},           {"Text22", "99 "},         {"Text25", "MAGERY={"},
            {"Text26", "1 2"},         {"Text24", "tactics = {"}, {"Text27", "="},
            {"Text28", "]"},           {"Text30", "-100"},        {"Text31", " 200 "},
            {"Text32", "{}"},          {"Text34", "i_bone, 2"},   {"Text35", "[ITEMDEF x]"},
            {"Text36", "ITEM="},       {"Text37", "Creatures"},
        };
        // What the keyboard of the test cannot type is pasted.
        const QList<std::pair<const char *, QString>> pasted{
            {"Text6", "Волк"},   {"Text14", "狼"},     {"Text23", "é"},
            {"Text33", "ü"},     {"Text38", "Ελλάδα"}, {"Text29", "brain_animal\r\nEXTRA=1"},
            {"Text39", "Pasted\nline"},
        };
        for (const auto &[field, text] : typed)
            app.type(WindowId::Animals, field, text);
        for (const auto &[field, text] : pasted)
            app.paste(WindowId::Animals, field, text);

        app.press(WindowId::Animals, "Make Script P1");
        app.press(WindowId::Animals, "Make Script P2");
        const QStringList part1{
            "[CHARDEF   wolf]]", "DEFNAME=c_wolf=", "NAME=Grey Wolf ", "ID=0xE1", "SOUND={snd}", "ICON=Волк",
            "DAMAGE=5,10", "ARMOUR= 12", "RESOURCES=3 hides,1 meat", "CAN=MT_WALK,MT_RUN, ",
            "FOODTYPE=t_meat;t_fish", "SHELTER=[den]", "DESIRES=狼", "AVERSIONS=ON=@Death", "ON=@CREATE",
            "COLOR=0", "STR={-1 }}", "DEX={   x}", "INT={{ 99 }", "MAGERY={ 1 2 é}", "tactics = { = ]}",
            "NPC=brain_animal",
        };
        const QStringList part2{
            "FAME={-100  200 }", "KARMA={{} ü}", "ON=@NPCRESTOCK", "ITEM=i_bone, 2", "ITEM=[ITEMDEF x]",
            "ITEM=ITEM=", "CATEGORY=Creatures", "SUBSECTION=Ελλάδα", "DESCRIPTION=Pasted",
        };
        COMPARE_SCRIPT(boxText(app, "Text40"), part1.join(crlf));
        COMPARE_SCRIPT(boxText(app, "Text41"), part2.join(crlf));
    }

    // With its name cleared a skill line starts with the space the program
    // puts after the name.
    void aClearedSkillNameLeavesTheSpace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("first skill") << "Text25" << 19 << " 15.0 30.0}";
        QTest::newRow("second skill") << "Text24" << 20 << " 60 40}";
    }
    void aClearedSkillNameLeavesTheSpace()
    {
        QFETCH(QString, field);
        QFETCH(int, line);
        QFETCH(QString, text);
        Harness app;
        app.open(WindowId::Animals);
        app.type(WindowId::Animals, field, QString());
        app.press(WindowId::Animals, "Make Script P1");
        QStringList expected = freshPart1;
        expected[line] = text;
        COMPARE_SCRIPT(boxText(app, "Text40"), expected.join(crlf));
    }

    // A press replaces the whole of its own box, hand edits included, and
    // leaves the other box as it was, hand edits included.
    void aPressReplacesOnlyItsOwnBox_data()
    {
        addBothParts();
    }
    void aPressReplacesOnlyItsOwnBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, otherBox);
        QFETCH(QStringList, lines);
        Harness app;
        app.open(WindowId::Animals);
        app.press(WindowId::Animals, "Make Script P1");
        app.press(WindowId::Animals, "Make Script P2");
        addLineByHand(app, box, "mine");
        addLineByHand(app, otherBox, "other");
        const QString otherBefore = boxText(app, otherBox);
        QVERIFY(otherBefore.endsWith("\r\nother"));

        app.click(WindowId::Animals, button);
        COMPARE_SCRIPT(boxText(app, box), lines.join(crlf));
        COMPARE_SCRIPT(boxText(app, otherBox), otherBefore);
    }

    // Each part reads only its own fields, whichever is pressed first.
    void thePartsMayBePressedInAnyOrder()
    {
        Harness app;
        app.open(WindowId::Animals);
        app.press(WindowId::Animals, "Make Script P2");
        app.type(WindowId::Animals, "Text1", "wolf");
        app.type(WindowId::Animals, "Text30", "7");
        app.press(WindowId::Animals, "Make Script P1");
        QStringList part1 = freshPart1;
        part1[0] = "[CHARDEF wolf]";
        COMPARE_SCRIPT(boxText(app, "Text40"), part1.join(crlf));
        COMPARE_SCRIPT(boxText(app, "Text41"), freshPart2.join(crlf));

        app.type(WindowId::Animals, "Text2", "c_wolf");
        app.press(WindowId::Animals, "Make Script P2");
        QStringList part2 = freshPart2;
        part2[0] = "FAME={7 }";
        COMPARE_SCRIPT(boxText(app, "Text41"), part2.join(crlf));
        COMPARE_SCRIPT(boxText(app, "Text40"), part1.join(crlf));
    }

    void cancelAndBackKeepsFieldsAndBoxes()
    {
        Harness app;
        QWidget *window = app.open(WindowId::Animals);
        app.type(WindowId::Animals, "Text3", "Grey Wolf");
        app.type(WindowId::Animals, "Text26", "99.9");
        app.type(WindowId::Animals, "Text39", "a wolf");
        app.press(WindowId::Animals, "Make Script P1");
        app.press(WindowId::Animals, "Make Script P2");
        addLineByHand(app, "Text41", "by hand");
        const QMap<QString, QString> before = fieldTexts(window);
        const QString box1 = boxText(app, "Text40");
        const QString box2 = boxText(app, "Text41");

        app.press(WindowId::Animals, "Cancel");
        QCOMPARE(app.visibleWindows(), QList<WindowId>{WindowId::MainMenu});
        app.open(WindowId::Animals);
        QCOMPARE(app.window(WindowId::Animals), window);
        QCOMPARE(app.visibleWindows(), QList<WindowId>{WindowId::Animals});
        QCOMPARE(fieldTexts(window), before);
        COMPARE_SCRIPT(boxText(app, "Text40"), box1);
        COMPARE_SCRIPT(boxText(app, "Text41"), box2);
    }

    void exitEndsTheProgram()
    {
        Harness app;
        app.open(WindowId::Animals);
        app.press(WindowId::Animals, "Exit");
        QVERIFY(app.ended());
    }

    // What the user copies out of a box is what was written, CR LF and all.
    void copyingABoxGivesTheSameBytes_data() { onAFreshWindow_data(); }
    void copyingABoxGivesTheSameBytes()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QStringList, lines);
        Harness app;
        app.open(WindowId::Animals);
        app.type(WindowId::Animals, "Text1", " x ");
        app.type(WindowId::Animals, "Text31", " y ");
        app.click(WindowId::Animals, button);
        const QString written = boxText(app, box);
        QVERIFY(written.contains(crlf));
        COMPARE_SCRIPT(copyAll(app.control(WindowId::Animals, box)), written);
    }

    void tabOrderAndFirstFocus()
    {
        Harness app;
        QWidget *window = app.open(WindowId::Animals);
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), QString("Text1"));

        QStringList expected;
        for (int n = 2; n <= 39; ++n)
            expected << QStringLiteral("Text%1").arg(n);
        expected << "Command1" << "Command3" << "Command4" << "Command2" << "Text40" << "Text41" << "Text1";
        QCOMPARE(tabWalk(window, int(expected.size())), expected);
    }

    // A screen reader can tell every box apart, the skill fields too.
    void everyBoxHasItsOwnAccessibleName()
    {
        Harness app;
        QWidget *window = app.open(WindowId::Animals);
        QList<QWidget *> boxes;
        for (QLineEdit *f : window->findChildren<QLineEdit *>())
            boxes << f;
        for (ScriptBox *b : window->findChildren<ScriptBox *>())
            boxes << b;
        QCOMPARE(boxes.size(), 41);
        QCOMPARE(app.control(WindowId::Animals, "Text40")->accessibleName(), expected::part1BoxName);
        QCOMPARE(app.control(WindowId::Animals, "Text41")->accessibleName(), expected::part2BoxName);
        QMap<QString, QString> seen;
        for (QWidget *b : std::as_const(boxes)) {
            const QString name = b->accessibleName();
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(!seen.contains(name), qPrintable(QStringLiteral("%1 and %2 are both called \"%3\"")
                                                           .arg(seen.value(name), b->objectName(), name)));
            seen.insert(name, b->objectName());
        }
    }
};

QTEST_MAIN(CharacterWindowTest)
#include "tst_characterwindow.moc"
