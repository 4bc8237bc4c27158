// Every item window, driven from the main menu as a user does: what the
// display window shows, byte for byte, for empty and for awkward fields; the
// two sources of keys; the Tab order of these windows and the display
// window's; what is kept and what starts afresh.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include "base/strings.h"
#include "support/compare.h"
#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"
#include "windows/formtables.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

using expected::fieldCount;
using expected::fillIn;

QString displayed(Harness &app)
{
    return app.control<ScriptBox>(WindowId::Display, "Text1")->script();
}

} // namespace

class ItemWindows : public QObject
{
    Q_OBJECT
private:
    // A row for every item window the program builds, named by its
    // caption, with the lines the tests expect of it (none if they have
    // none: the test then fails by the window's name).
    static void addWindows()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QStringList>("lines");
        for (const FormTable *table : itemWindowTables)
            QTest::newRow(qPrintable(qstr(identity(table->id).caption)))
                << table->id << expected::itemLines(table->id);
    }
    // Why a row has no lines: for the FAIL line.
    static QString noLines(WindowId id)
    {
        return windowName(id) + QStringLiteral(" is an item window, and support/expected.cpp has no lines for it "
                                               "(itemWindowLines)");
    }

private slots:
    // Each window with every field empty, then with every field holding a
    // value of the row's pattern (%1 the field's number).
    void makeScriptWritesTheTemplate_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("pattern");
        // Spaces at both ends, brackets, braces, equals signs, quotes,
        // non-Latin and right-to-left text: all written as typed.
        const QString awkward = QStringLiteral("  v%1 ]}={\" Ж漢ش ");
        for (const FormTable *table : itemWindowTables)
            QTest::newRow(qPrintable(qstr(identity(table->id).caption)))
                << table->id << expected::itemLines(table->id) << awkward;
        // A value that reads like another field's place is written as typed,
        // not filled in again.
        QTest::newRow("Weapons, values reading <3>") << WindowId::Weapons << expected::weaponsLines
                                                     << QStringLiteral("<3>v%1<");
    }
    void makeScriptWritesTheTemplate()
    {
        QFETCH(WindowId, id);
        QFETCH(QStringList, lines);
        QFETCH(QString, pattern);
        QVERIFY2(!lines.isEmpty(), qPrintable(noLines(id)));
        Harness app;
        app.open(id);

        // Every field empty: the fixed texts alone, every key still written.
        const int fields = fieldCount(lines);
        QCOMPARE(app.window(id)->findChildren<QLineEdit *>().size(), fields);
        app.press(id, "Make Script");
        QCOMPARE(app.visibleWindows(), QList<WindowId>{WindowId::Display});
        const QString empty = fillIn(lines, [](int) { return QString(); });
        COMPARE_TEXT(displayed(app), empty, "tests/support/expected.cpp (itemWindowLines, every field empty)");

        // Every field filled, typed in by the keyboard.
        app.press(WindowId::Display, "Make Another Script");
        app.open(id);
        const auto value = [&](int n) { return pattern.arg(n); };
        for (int n = 1; n <= fields; ++n)
            app.type(id, QStringLiteral("Text%1").arg(n), value(n));
        app.press(id, "Make Script");
        const QString full = fillIn(lines, value);
        COMPARE_TEXT(displayed(app), full, "tests/support/expected.cpp (itemWindowLines, every field the row's pattern)");
        // Select all and copy gives the same bytes.
        COMPARE_TEXT(copyAll(app.control(WindowId::Display, "Text1")), full, "tests/support/expected.cpp (itemWindowLines, copied)");

        // Back again and once more: the same fields, the same text, replacing
        // what the box held.
        app.control<QPlainTextEdit>(WindowId::Display, "Text1")->appendPlainText("edited by hand");
        app.press(WindowId::Display, "Make Another Script");
        app.open(id);
        app.press(id, "Make Script");
        COMPARE_TEXT(displayed(app), full, "tests/support/expected.cpp (itemWindowLines, made again)");
    }

    void pastedLinesKeepTheFirst()
    {
        Harness app;
        app.open(WindowId::Armour);
        app.paste(WindowId::Armour, "Text3", "Leather\r\nID=0x1234");
        app.press(WindowId::Armour, "Make Script");
        const QString leather = fillIn(expected::armourLines, [](int n) { return n == 3 ? QStringLiteral("Leather") : QString(); });
        COMPARE_TEXT(displayed(app), leather, "tests/support/expected.cpp (armourLines)");
    }

    void rangesAddOnlyTheSpace_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("weapon hit points, only the second") << WindowId::Weapons << "Text7" << "50" << 6 << "HITPOINTS={ 50}";
        QTest::newRow("weapon damage, only the first") << WindowId::Weapons << "Text9" << "3" << 8 << "DAMAGE={3 }";
        QTest::newRow("potion MORE2, only the second") << WindowId::Potions << "Text9" << " 7 " << 9 << "MORE2={  7 }";
    }
    void rangesAddOnlyTheSpace()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, line);
        QFETCH(QString, expected);
        Harness app;
        app.open(id);
        app.type(id, field, value);
        app.press(id, "Make Script");
        QCOMPARE(displayed(app).split("\r\n").at(line), expected);
    }

    // The Weapons and Potions windows write what their labels say at the
    // moment Make Script is pressed; Armour and Items write their own keys.
    void keySources_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Weapons reads its label") << WindowId::Weapons << "Label6" << 4 << "CHANGED";
        QTest::newRow("Weapons reads its brace") << WindowId::Weapons << "Label9" << 6 << "HITPOINTS={ CHANGED";
        QTest::newRow("Potions reads its fixed line") << WindowId::Potions << "Label5" << 3 << "CHANGED";
        QTest::newRow("Items keeps its own key") << WindowId::Items << "Label5" << 3 << "RESOURCE=";
        QTest::newRow("Armour keeps its own key") << WindowId::Armour << "Label7" << 5 << "ON=@CREATE";
    }
    void keySources()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, label);
        QFETCH(int, line);
        QFETCH(QString, expected);
        Harness app;
        app.open(id);
        app.control<QLabel>(id, label)->setText("CHANGED");
        app.press(id, "Make Script");
        QCOMPARE(displayed(app).split("\r\n").at(line), expected);
    }

    void displayClearAndReplace()
    {
        Harness app;
        app.open(WindowId::Armour);
        app.type(WindowId::Armour, "Text1", "first");
        app.press(WindowId::Armour, "Make Script");
        app.press(WindowId::Display, "Clear");
        QCOMPARE(displayed(app), QStringLiteral(" "));
        QCOMPARE(copyAll(app.control(WindowId::Display, "Text1")), QStringLiteral(" "));

        // Two scripts in a row: only the second.
        app.press(WindowId::Display, "Make Another Script");
        app.open(WindowId::Items);
        app.type(WindowId::Items, "Text1", "second");
        app.press(WindowId::Items, "Make Script");
        const QString second = fillIn(expected::itemsLines, [](int n) { return n == 1 ? QStringLiteral("second") : QString(); });
        COMPARE_TEXT(displayed(app), second, "tests/support/expected.cpp (itemsLines)");
    }

    // The fields in the order of their numbers, as many as the window's
    // lines take, then Make Script, Cancel and Exit; the Weapons window
    // starts on its buttons.
    void tabOrderAndFirstFocus_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QStringList>("order"); // empty: the tests have no lines for the window
        const QStringList buttons{"Command1", "Command2", "Command3"};
        for (const FormTable *table : itemWindowTables) {
            const QStringList lines = expected::itemLines(table->id);
            QStringList fields;
            for (int n = 1; n <= fieldCount(lines); ++n)
                fields << QStringLiteral("Text%1").arg(n);
            QTest::newRow(qPrintable(qstr(identity(table->id).caption)))
                << table->id
                << (lines.isEmpty() ? QStringList() : table->id == WindowId::Weapons ? buttons + fields : fields + buttons);
        }
        // Make Another Script first, the box last.
        QTest::newRow("Display") << WindowId::Display << buttons + QStringList{"Text1"};
    }
    void tabOrderAndFirstFocus()
    {
        QFETCH(WindowId, id);
        QFETCH(QStringList, order);
        QVERIFY2(!order.isEmpty(), qPrintable(noLines(id)));
        Harness app;
        app.open(id);
        QWidget *window = app.window(id);
        QCOMPARE(window->focusWidget()->objectName(), order.first());
        COMPARE_LIST(tabWalk(window, int(order.size())), order.mid(1) << order.first(),
                     "tests/support/expected.cpp (itemWindowLines: the fields by number, then Command1 to Command3)");
    }

    void freshAfterTheTitleBarClose_data()
    {
        addWindows();
    }
    void freshAfterTheTitleBarClose()
    {
        QFETCH(WindowId, id);
        Harness app;
        app.open(id);
        const auto initial = fieldTexts(app.window(id));
        const QString focus = app.window(id)->focusWidget()->objectName();
        app.type(id, "Text2", "typed");
        app.control(id, "Text3")->setFocus();
        app.closeByTitleBar(id);
        QVERIFY(!app.exists(id));
        app.open(id);
        QCOMPARE(fieldTexts(app.window(id)), initial);
        QCOMPARE(app.window(id)->focusWidget()->objectName(), focus);
        Harness::flushDeletes();
    }

    void fieldsAreNamedForScreenReaders_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("Armour name") << WindowId::Armour << "Text3" << "NAME=";
        QTest::newRow("Items resources") << WindowId::Items << "Text4" << "RESOURCES=";
        QTest::newRow("Weapons head") << WindowId::Weapons << "Text1" << "[ITEMDEF ";
        QTest::newRow("Weapons range low") << WindowId::Weapons << "Text6" << "HITPOINTS={ (1 of 2)";
        QTest::newRow("Potions range high") << WindowId::Potions << "Text9" << "MORE2={ (2 of 2)";
        QTest::newRow("Display box") << WindowId::Display << "Text1" << expected::displayBoxName;
    }
    void fieldsAreNamedForScreenReaders()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, name);
        Harness app;
        app.open(id);
        QCOMPARE(app.control(id, field)->accessibleName(), name);
        for (QLineEdit *f : app.window(id)->findChildren<QLineEdit *>())
            QVERIFY2(!f->accessibleName().isEmpty(), qPrintable(f->objectName()));
    }

    // What a window shows and no field holds is said with the field of its
    // line: a fixed line with the field after it, a head's "]" with the
    // head's field; other fields say nothing after their name.
    void fixedTextsAreSaidWithTheirFields_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("description");
        QTest::newRow("Armour head") << WindowId::Armour << "Text1" << "followed by ]";
        QTest::newRow("Armour after ON=@CREATE") << WindowId::Armour << "Text6" << "after the line ON=@CREATE";
        QTest::newRow("Armour weight") << WindowId::Armour << "Text5" << "";
        QTest::newRow("Potions after TYPE=") << WindowId::Potions << "Text4" << "after the line TYPE=T_POTION";
        QTest::newRow("Potions after ON=@CREATE") << WindowId::Potions << "Text7" << "after the line ON=@CREATE";
        QTest::newRow("Weapons range, first") << WindowId::Weapons << "Text6" << "after the line ON=@CREATE";
        QTest::newRow("Weapons range, second") << WindowId::Weapons << "Text7" << "";
    }
    void fixedTextsAreSaidWithTheirFields()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, description);
        Harness app;
        app.open(id);
        QCOMPARE(QAccessible::queryAccessibleInterface(app.control(id, field))->text(QAccessible::Description), description);
    }

    // Labelled-by and label-for, as a screen reader reports them: a row's
    // key label belongs to its only field; neither field of a range has a
    // label, or a screen reader would call the first by the key alone and
    // leave out "(1 of 2)".
    void fieldsAreLabelledForScreenReaders_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label"); // empty: none
        QTest::newRow("Armour head") << WindowId::Armour << "Text1" << "Label1";
        QTest::newRow("Armour ID") << WindowId::Armour << "Text2" << "Label4";
        QTest::newRow("Armour name") << WindowId::Armour << "Text3" << "Label3";
        QTest::newRow("Weapons range low") << WindowId::Weapons << "Text6" << "";
        QTest::newRow("Weapons range high") << WindowId::Weapons << "Text7" << "";
        QTest::newRow("Potions range low") << WindowId::Potions << "Text8" << "";
        QTest::newRow("Items resources") << WindowId::Items << "Text4" << "Label5";
    }
    void fieldsAreLabelledForScreenReaders()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, label);
        Harness app;
        app.open(id);
        const QStringList labels = label.isEmpty() ? QStringList{} : QStringList{label};
        QCOMPARE(accessibleRelations(app.control(id, field), QAccessible::Label), labels);
        if (!label.isEmpty())
            QCOMPARE(accessibleRelations(app.control(id, label), QAccessible::Labelled), QStringList{field});
    }
};

QTEST_MAIN(ItemWindows)
#include "tst_itemwindows.moc"
