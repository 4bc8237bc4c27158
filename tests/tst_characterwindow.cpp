// The Humans & Animals window, driven from the main menu: the two parts it
// writes into its own boxes, byte for byte, the boxes left alone by the other
// part's button, Cancel and back, copying, and the Tab order.

#include <QLineEdit>

#include "support/compare.h"
#include "support/expected.h"
#include "support/forms.h"
#include "support/harness.h"
#include "walk/model.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Read when a test runs: the form is made from texts of other files.
const expected::Form &form()
{
    return expected::characterForm();
}

// Where a part's expected text is written.
QString source(const QString &part)
{
    const QString form = QStringLiteral("%1, characterForm()").arg(QString::fromLatin1(expected::formsFile));
    return part.isEmpty() ? form : form + QStringLiteral(", part ") + part;
}

// The part's text, each field showing its first text but where VALUES
// gives another.
QString writtenWith(const expected::FormPart &part, const QMap<QString, QString> &values)
{
    return part.written([&values](int n) {
        const QString field = QStringLiteral("Text%1").arg(n);
        return values.value(field, form().initial(field));
    });
}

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

#define COMPARE_SCRIPT(actual, expected) COMPARE_TEXT(actual, expected, "the box's text before the press")

} // namespace

class CharacterWindowTest : public QObject
{
    Q_OBJECT
private:
    // Each part of the tests' form: its button, its box, the other boxes,
    // its text when fresh.
    static void addEveryPart()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("otherBoxes");
        QTest::addColumn<QString>("fresh");
        for (const expected::FormPart &part : form().parts) {
            QStringList others = form().boxes();
            others.removeAll(part.box);
            QTest::newRow(qPrintable(part.name)) << part.button.name << part.box << others << part.fresh();
        }
    }

private slots:
    void onAFreshWindow_data()
    {
        addEveryPart();
    }
    void onAFreshWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QStringList, otherBoxes);
        QFETCH(QString, fresh);
        Harness app;
        app.open(WindowId::Animals);
        app.click(WindowId::Animals, button);
        COMPARE_TEXT(boxText(app, box), fresh, source(QTest::currentDataTag()));
        for (const QString &other : std::as_const(otherBoxes))
            QCOMPARE(boxText(app, other), QString());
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
        // A field the lists above lack (a new one) is typed " vN ".
        QMap<QString, QString> values;
        for (const auto &[field, text] : typed)
            values.insert(field, text);
        for (const auto &[field, text] : pasted)
            values.insert(field, walk::firstLine(text));
        for (const QString &field : form().fields())
            if (!values.contains(field)) {
                values.insert(field, QStringLiteral(" v%1 ").arg(field.mid(4)));
                app.type(WindowId::Animals, field, values.value(field));
            }
        for (const auto &[field, text] : typed)
            app.type(WindowId::Animals, field, text);
        for (const auto &[field, text] : pasted)
            app.paste(WindowId::Animals, field, text);

        for (const expected::FormPart &part : form().parts) {
            app.click(WindowId::Animals, part.button.name);
            COMPARE_TEXT(boxText(app, part.box), writtenWith(part, values),
                         source(part.name) + " with the values above");
        }
    }

    // With its name cleared a skill line starts with the space the program
    // puts after the name.
    void aClearedSkillNameLeavesTheSpace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("first skill") << "Text25";
        QTest::newRow("second skill") << "Text24";
    }
    void aClearedSkillNameLeavesTheSpace()
    {
        QFETCH(QString, field);
        const expected::FormPart *part = form().partOf(field);
        QVERIFY2(part, qPrintable(field + " is in no part of " + source("")));
        Harness app;
        app.open(WindowId::Animals);
        app.type(WindowId::Animals, field, QString());
        app.click(WindowId::Animals, part->button.name);
        const QString written = boxText(app, part->box);
        COMPARE_TEXT(written, writtenWith(*part, {{field, QString()}}), source(part->name));
        QVERIFY(written.contains(QStringLiteral("\r\n ")));
    }

    // A press replaces the whole of its own box, hand edits included, and
    // leaves the other box as it was, hand edits included.
    void aPressReplacesOnlyItsOwnBox_data()
    {
        addEveryPart();
    }
    void aPressReplacesOnlyItsOwnBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QStringList, otherBoxes);
        QFETCH(QString, fresh);
        Harness app;
        app.open(WindowId::Animals);
        for (const expected::FormPart &part : form().parts)
            app.click(WindowId::Animals, part.button.name);
        addLineByHand(app, box, "mine");
        QMap<QString, QString> othersBefore;
        for (const QString &other : std::as_const(otherBoxes)) {
            addLineByHand(app, other, "other");
            othersBefore.insert(other, boxText(app, other));
            QVERIFY(othersBefore.value(other).endsWith("\r\nother"));
        }

        app.click(WindowId::Animals, button);
        COMPARE_TEXT(boxText(app, box), fresh, source(QTest::currentDataTag()));
        for (const QString &other : std::as_const(otherBoxes))
            COMPARE_SCRIPT(boxText(app, other), othersBefore.value(other));
    }

    // Each part reads only its own fields, whichever is pressed first: the
    // last part first, then a field of each typed, then the first part.
    void thePartsMayBePressedInAnyOrder()
    {
        Harness app;
        app.open(WindowId::Animals);
        const expected::FormPart &first = form().parts.first();
        const expected::FormPart &last = form().parts.last();
        QVERIFY(&first != &last);
        app.click(WindowId::Animals, last.button.name);
        const QString firstField = first.fields().first(), lastField = last.fields().first();
        app.type(WindowId::Animals, firstField, "wolf");
        app.type(WindowId::Animals, lastField, "7");
        app.click(WindowId::Animals, first.button.name);
        const QString firstText = writtenWith(first, {{firstField, "wolf"}});
        COMPARE_TEXT(boxText(app, first.box), firstText, source(first.name));
        COMPARE_TEXT(boxText(app, last.box), last.fresh(), source(last.name));

        app.type(WindowId::Animals, first.fields().last(), "c_wolf");
        app.click(WindowId::Animals, last.button.name);
        COMPARE_TEXT(boxText(app, last.box), writtenWith(last, {{lastField, "7"}}), source(last.name));
        COMPARE_TEXT(boxText(app, first.box), firstText, source(first.name));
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
        QStringList expected = form().tabOrder();
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), expected.first());
        expected << expected.takeFirst();
        COMPARE_LIST(tabWalk(window, int(expected.size())), expected,
                     source("") + " (Tab order: each part's fields, the rows marked tabByNumber by number, then tabAfterParts)");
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
        QStringList names;
        for (QWidget *b : std::as_const(boxes))
            names << b->objectName();
        names.sort();
        QStringList expectedNames = form().fields() + form().boxes();
        expectedNames.sort();
        COMPARE_LIST(names, expectedNames, source("") + " (every field and box)");
        for (const QString &field : form().fields())
            COMPARE_TEXT(app.control(WindowId::Animals, field)->accessibleName(), form().accessibleName(field),
                         source(form().partOf(field)->name) + ", the accessible name of " + field);
        for (const QString &box : form().boxes())
            COMPARE_TEXT(app.control(WindowId::Animals, box)->accessibleName(), form().boxNames.value(box),
                         source("") + ", boxNames, " + box);
        const QString alike = namesAlike(window);
        QVERIFY2(alike.isEmpty(), qPrintable(alike));
    }
};

QTEST_MAIN(CharacterWindowTest)
#include "tst_characterwindow.moc"
