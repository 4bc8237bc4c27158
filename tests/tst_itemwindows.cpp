// The four item windows, driven from the main menu as a user does: what the
// display window shows, byte for byte, for empty and for awkward fields; the
// two sources of keys; the Tab order; what is kept and what starts afresh.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "support/harness.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The lines each window writes, <N> standing for the text of field TextN.
const QStringList armourLines{
    "[ITEMDEF <1>]", "ID=<2>", "NAME=<3>", "REQSTR=<4>", "WEIGHT=<5>", "ON=@CREATE",
    "COLOR=<6>", "HITPOINTS=<7>", "CATEGORY=<8>", "SUBSECTION=<9>", "DESCRIPTION=<10>"};
const QStringList weaponsLines{
    "[ITEMDEF <1>]", "DEFNAME=<2>", "ID=<3>", "NAME=<4>", "RESOURCES=<5>", "ON=@CREATE",
    "HITPOINTS={<6> <7>}", "COLOR=<8>", "DAMAGE={<9> <10>}", "CATEGORY=<11>", "SUBSECTION=<12>",
    "DESCRIPTION=<13>"};
const QStringList potionsLines{
    "[ITEMDEF <1>]", "ID=<2>", "NAME=<3>", "TYPE=T_POTION", "TDATA1=<4>", "RESOURCES=<5>",
    "SKILLMAKE=<6>", "ON=@CREATE", "MORE1=<7>", "MORE2={<8> <9>}"};
// RESOURCE= without the S, under a label that reads RESOURCES=; no ON=@CREATE.
const QStringList itemsLines{
    "[ITEMDEF <1>]", "ID=<2>", "DEFNAME=<3>", "RESOURCE=<4>", "SKILLMAKE=<5>", "WEIGHT=<6>",
    "CATEGORY=<7>", "SUBSECTION=<8>", "DESCRIPTION=<9>"};

QString expectedScript(const QStringList &lines, const std::function<QString(int)> &value)
{
    static const QRegularExpression marker(QStringLiteral("<(\\d+)>"));
    QStringList out;
    for (QString line : lines) {
        QRegularExpressionMatch m;
        while ((m = marker.match(line)).hasMatch())
            line.replace(m.capturedStart(), m.capturedLength(), value(m.captured(1).toInt()));
        out << line;
    }
    return out.join(QStringLiteral("\r\n"));
}

// Spaces at both ends, brackets, braces, equals signs, quotes, non-Latin
// and right-to-left text: all written as typed.
QString awkward(int n)
{
    return QStringLiteral("  v%1 ]}={\" Ж漢ش ").arg(n);
}

int fieldCount(const QStringList &lines)
{
    return int(expectedScript(lines, [](int n) { return QStringLiteral("\x01%1").arg(n); }).count(QChar(1)));
}

QString displayed(Harness &app)
{
    return app.control<ScriptBox>(WindowId::Display, "Text1")->script();
}

} // namespace

class ItemWindows : public QObject
{
    Q_OBJECT
private:
    void addWindows()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Armour") << "Command1" << WindowId::Armour << armourLines;
        QTest::newRow("Weapons") << "Command2" << WindowId::Weapons << weaponsLines;
        QTest::newRow("Potions") << "Command3" << WindowId::Potions << potionsLines;
        QTest::newRow("Items") << "Command4" << WindowId::Items << itemsLines;
    }

private slots:
    void makeScriptWritesTheTemplate_data()
    {
        addWindows();
    }
    void makeScriptWritesTheTemplate()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QStringList, lines);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);

        // Every field empty: the fixed texts alone, every key still written.
        const int fields = fieldCount(lines);
        QCOMPARE(app.window(id)->findChildren<QLineEdit *>().size(), fields);
        app.click(id, "Command1");
        QCOMPARE(app.visibleWindows(), QList<WindowId>{WindowId::Display});
        const QString empty = expectedScript(lines, [](int) { return QString(); });
        QCOMPARE(visibleBreaks(displayed(app)), visibleBreaks(empty));
        QCOMPARE(empty.count(QStringLiteral("\r\n")), lines.size() - 1);

        // Every field awkward, typed in by the keyboard.
        app.click(WindowId::Display, "Command1");
        app.click(WindowId::MainMenu, menuButton);
        for (int n = 1; n <= fields; ++n)
            app.type(id, QStringLiteral("Text%1").arg(n), awkward(n));
        app.click(id, "Command1");
        const QString full = expectedScript(lines, awkward);
        QCOMPARE(visibleBreaks(displayed(app)), visibleBreaks(full));
        // Select all and copy gives the same bytes.
        QCOMPARE(visibleBreaks(copyAll(app.control(WindowId::Display, "Text1"))), visibleBreaks(full));

        // Back again and once more: the same fields, the same text, replacing
        // what the box held.
        app.control<QPlainTextEdit>(WindowId::Display, "Text1")->appendPlainText("edited by hand");
        app.click(WindowId::Display, "Command1");
        app.click(WindowId::MainMenu, menuButton);
        app.click(id, "Command1");
        QCOMPARE(visibleBreaks(displayed(app)), visibleBreaks(full));
    }

    void pastedLinesKeepTheFirst()
    {
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, "Command1");
        app.paste(WindowId::Armour, "Text3", "Leather\r\nID=0x1234");
        app.click(WindowId::Armour, "Command1");
        QCOMPARE(displayed(app).split("\r\n").at(2), QStringLiteral("NAME=Leather"));
        QCOMPARE(displayed(app).count("\r\n"), 10);
    }

    void rangesAddOnlyTheSpace_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("weapon hit points, only the second") << "Command2" << WindowId::Weapons << "Text7" << "50" << 6 << "HITPOINTS={ 50}";
        QTest::newRow("weapon damage, only the first") << "Command2" << WindowId::Weapons << "Text9" << "3" << 8 << "DAMAGE={3 }";
        QTest::newRow("potion MORE2, only the second") << "Command3" << WindowId::Potions << "Text9" << " 7 " << 9 << "MORE2={  7 }";
    }
    void rangesAddOnlyTheSpace()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, line);
        QFETCH(QString, expected);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        app.type(id, field, value);
        app.click(id, "Command1");
        QCOMPARE(displayed(app).split("\r\n").at(line), expected);
    }

    // The Weapons and Potions windows write what their labels say at the
    // moment Make Script is pressed; Armour and Items write their own keys.
    void keySources_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Weapons reads its label") << "Command2" << WindowId::Weapons << "Label6" << 4 << "CHANGED";
        QTest::newRow("Weapons reads its brace") << "Command2" << WindowId::Weapons << "Label9" << 6 << "HITPOINTS={ CHANGED";
        QTest::newRow("Potions reads its fixed line") << "Command3" << WindowId::Potions << "Label5" << 3 << "CHANGED";
        QTest::newRow("Items keeps its own key") << "Command4" << WindowId::Items << "Label5" << 3 << "RESOURCE=";
        QTest::newRow("Armour keeps its own key") << "Command1" << WindowId::Armour << "Label7" << 5 << "ON=@CREATE";
    }
    void keySources()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QString, label);
        QFETCH(int, line);
        QFETCH(QString, expected);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        app.control<QLabel>(id, label)->setText("CHANGED");
        app.click(id, "Command1");
        QCOMPARE(displayed(app).split("\r\n").at(line), expected);
    }

    void displayClearAndReplace()
    {
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, "Command1");
        app.type(WindowId::Armour, "Text1", "first");
        app.click(WindowId::Armour, "Command1");
        app.click(WindowId::Display, "Command2"); // Clear
        QCOMPARE(displayed(app), QStringLiteral(" "));
        QCOMPARE(copyAll(app.control(WindowId::Display, "Text1")), QStringLiteral(" "));

        // Two scripts in a row: only the second.
        app.click(WindowId::Display, "Command1");
        app.click(WindowId::MainMenu, "Command4");
        app.type(WindowId::Items, "Text1", "second");
        app.click(WindowId::Items, "Command1");
        QVERIFY(displayed(app).startsWith("[ITEMDEF second]\r\nID=\r\nDEFNAME="));
        QVERIFY(!displayed(app).contains("first"));
        QVERIFY(displayed(app).endsWith("DESCRIPTION="));
    }

    void tabOrderAndFirstFocus_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QStringList>("order");
        const auto fields = [](int n) {
            QStringList names;
            for (int i = 1; i <= n; ++i)
                names << QStringLiteral("Text%1").arg(i);
            return names;
        };
        const QStringList buttons{"Command1", "Command2", "Command3"};
        QTest::newRow("Armour") << "Command1" << WindowId::Armour << fields(10) + buttons;
        QTest::newRow("Weapons") << "Command2" << WindowId::Weapons << buttons + fields(13);
        QTest::newRow("Potions") << "Command3" << WindowId::Potions << fields(9) + buttons;
        QTest::newRow("Items") << "Command4" << WindowId::Items << fields(9) + buttons;
    }
    void tabOrderAndFirstFocus()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QStringList, order);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        QWidget *window = app.window(id);
        QCOMPARE(window->focusWidget()->objectName(), order.first());
        QCOMPARE(tabWalk(window, int(order.size())), order.mid(1) << order.first());
    }

    void freshAfterTheTitleBarClose_data()
    {
        addWindows();
    }
    void freshAfterTheTitleBarClose()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        const auto initial = fieldTexts(app.window(id));
        const QString focus = app.window(id)->focusWidget()->objectName();
        app.type(id, "Text2", "typed");
        app.control(id, "Text3")->setFocus();
        app.closeByTitleBar(id);
        QVERIFY(!app.exists(id));
        app.click(WindowId::MainMenu, menuButton);
        QCOMPARE(fieldTexts(app.window(id)), initial);
        QCOMPARE(app.window(id)->focusWidget()->objectName(), focus);
        Harness::flushDeletes();
    }

    void fieldsAreNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("Armour name") << "Command1" << WindowId::Armour << "Text3" << "NAME=";
        QTest::newRow("Items resources") << "Command4" << WindowId::Items << "Text4" << "RESOURCES=";
        QTest::newRow("Weapons head") << "Command2" << WindowId::Weapons << "Text1" << "[ITEMDEF ";
        QTest::newRow("Weapons range low") << "Command2" << WindowId::Weapons << "Text6" << "HITPOINTS={ (1 of 2)";
        QTest::newRow("Potions range high") << "Command3" << WindowId::Potions << "Text9" << "MORE2={ (2 of 2)";
    }
    void fieldsAreNamedForScreenReaders()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, name);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        QCOMPARE(app.control(id, field)->accessibleName(), name);
        for (QLineEdit *f : app.window(id)->findChildren<QLineEdit *>())
            QVERIFY2(!f->accessibleName().isEmpty(), qPrintable(f->objectName()));
        QCOMPARE(app.control(WindowId::MainMenu, "Command1")->accessibleName(), QString()); // buttons speak their caption
    }
};

QTEST_MAIN(ItemWindows)
#include "tst_itemwindows.moc"
