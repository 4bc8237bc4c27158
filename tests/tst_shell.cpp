// The window model: one instance per window, created on first Show, kept
// with its fields when hidden, discarded by its title-bar close; navigation
// through the main menu; the focus; and when the program ends.

#include <QPlainTextEdit>

#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {
using Ids = QList<WindowId>;
}

class Shell : public QObject
{
    Q_OBJECT
private slots:
    void startsWithTheMainMenuAlone()
    {
        Harness app;
        app.start();
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        for (int i = 1; i < windowCount; ++i)
            QVERIFY2(!app.exists(WindowId(i)), qPrintable(windowName(WindowId(i))));
        QWidget *menu = app.window(WindowId::MainMenu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Kestrune v0.2"));
        QCOMPARE(menu->size(), QSize(217, 120));
        QCOMPARE(menu->focusWidget()->objectName(), QStringLiteral("Command1"));
        QCOMPARE(tabWalk(menu, 9), (QStringList{"Command2", "Command3", "Command4", "Command5", "Command6",
                                                "Command7", "Command8", "Command9", "Command1"}));
    }

    void menuButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<WindowId>("target");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("menuStays");
        QTest::newRow("Armour") << "Command1" << WindowId::Armour << "Armour" << false;
        QTest::newRow("Weapons") << "Command2" << WindowId::Weapons << "Weapons" << false;
        QTest::newRow("Potions") << "Command3" << WindowId::Potions << "Potions" << false;
        QTest::newRow("Items") << "Command4" << WindowId::Items << "Items" << false;
        QTest::newRow("Advanced") << "Command5" << WindowId::Advanced << "Advanced" << false;
        QTest::newRow("Animals") << "Command6" << WindowId::Animals << "Humans & Animals" << false;
        QTest::newRow("Info") << "Command7" << WindowId::About << "Info" << true;
        QTest::newRow("Help") << "Command8" << WindowId::Help << "Help" << true;
    }
    void menuButtonsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(WindowId, target);
        QFETCH(QString, caption);
        QFETCH(bool, menuStays);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, button);
        QCOMPARE(app.window(target)->windowTitle(), caption);
        QCOMPARE(app.window(target)->objectName(), windowName(target));
        Ids expected{target};
        if (menuStays)
            expected.prepend(WindowId::MainMenu);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(app.visibleWindows(), expected);

        // A second press shows the one window again.
        QWidget *first = app.window(target);
        if (!menuStays)
            app.registry().navigate(target, WindowId::MainMenu);
        app.click(WindowId::MainMenu, button);
        QCOMPARE(app.window(target), first);
        QVERIFY(first->isVisible());
    }

    void infoAndHelpStayOpenWhenTheMenuIsLeft()
    {
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, "Command7");
        app.click(WindowId::MainMenu, "Command8");
        app.click(WindowId::MainMenu, "Command1");
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::Armour, WindowId::Help, WindowId::About}));
    }

    // Cancel and Make Another Script return to the menu with the focus on the
    // button that left it, and the window keeps what was typed and where.
    void backToTheMenuKeepsFieldsAndFocus_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("back");
        QTest::newRow("Armour, Cancel") << "Command1" << WindowId::Armour << "Text3" << "Command2";
        QTest::newRow("Weapons, Cancel") << "Command2" << WindowId::Weapons << "Text4" << "Command2";
        QTest::newRow("Potions, Cancel") << "Command3" << WindowId::Potions << "Text3" << "Command2";
        QTest::newRow("Items, Cancel") << "Command4" << WindowId::Items << "Text9" << "Command2";
    }
    void backToTheMenuKeepsFieldsAndFocus()
    {
        QFETCH(QString, menuButton);
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        QFETCH(QString, back);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, menuButton);
        app.type(id, field, QStringLiteral("  kept value"));
        const auto before = fieldTexts(app.window(id));

        // By the window's Cancel.
        app.click(id, back);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        QCOMPARE(app.window(WindowId::MainMenu)->focusWidget()->objectName(), menuButton);
        app.click(WindowId::MainMenu, menuButton);
        QCOMPARE(fieldTexts(app.window(id)), before);
        // The click on Cancel took the focus; it is there again.
        QCOMPARE(app.window(id)->focusWidget()->objectName(), back);

        // By Make Script, then Make Another Script.
        app.click(id, "Command1");
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Display});
        app.click(WindowId::Display, "Command1");
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        QCOMPARE(app.window(WindowId::MainMenu)->focusWidget()->objectName(), menuButton);
        app.click(WindowId::MainMenu, menuButton);
        QCOMPARE(fieldTexts(app.window(id)), before);
    }

    void aDiscardedWindowComesBackFresh()
    {
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, "Command1");
        app.type(WindowId::Armour, "Text1", "i_plate");
        app.click(WindowId::Armour, "Command1");
        QCOMPARE(app.control<QPlainTextEdit>(WindowId::Display, "Text1")->toPlainText().isEmpty(), false);

        app.closeByTitleBar(WindowId::Display);
        QVERIFY(!app.exists(WindowId::Display));
        // Nothing else was visible: the menu comes back.
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        app.click(WindowId::MainMenu, "Command1");
        QCOMPARE(app.control<QLineEdit>(WindowId::Armour, "Text1")->text(), QStringLiteral("i_plate"));
        app.closeByTitleBar(WindowId::Armour);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        app.click(WindowId::MainMenu, "Command1");
        QCOMPARE(app.control<QLineEdit>(WindowId::Armour, "Text1")->text(), QString());
        QCOMPARE(app.window(WindowId::Armour)->focusWidget()->objectName(), QStringLiteral("Text1"));
        QVERIFY(!app.ended());
        Harness::flushDeletes();
    }

    // The end rules, each of them. Steps: a menu button by its name, "close X"
    // for the title-bar close of a window, "cancel X" for its Cancel.
    void endRules_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<Ids>("visibleAfter");
        QTest::newRow("menu closed at start-up")
            << QStringList{"close Form1"} << true << Ids{};
        QTest::newRow("menu closed, a window hidden")
            << QStringList{"Command1", "cancel Form2", "close Form1"} << true << Ids{};
        QTest::newRow("the only visible window closed, the menu hidden")
            << QStringList{"Command1", "close Form2"} << false << Ids{WindowId::MainMenu};
        QTest::newRow("menu closed while Info is open")
            << QStringList{"Command7", "close Form1"} << false << Ids{WindowId::About};
        QTest::newRow("menu gone, then the last window")
            << QStringList{"Command8", "close Form1", "close Form5"} << true << Ids{};
        QTest::newRow("menu gone, a window hidden, the last visible closed")
            << QStringList{"Command1", "cancel Form2", "Command8", "close Form1", "close Form5"} << false
            << Ids{WindowId::MainMenu};
        QTest::newRow("Help closed beside the menu")
            << QStringList{"Command8", "close Form5"} << false << Ids{WindowId::MainMenu};
    }
    void endRules()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, ends);
        QFETCH(Ids, visibleAfter);
        Harness app;
        app.start();
        const auto idOf = [](const QString &name) {
            for (int i = 0; i < windowCount; ++i)
                if (windowName(WindowId(i)) == name)
                    return WindowId(i);
            qFatal("no window %s", qPrintable(name));
        };
        for (const QString &step : steps) {
            if (step.startsWith("close "))
                app.closeByTitleBar(idOf(step.mid(6)));
            else if (step.startsWith("cancel "))
                app.click(idOf(step.mid(7)), "Command2");
            else
                app.click(WindowId::MainMenu, step);
        }
        QCOMPARE(app.ended(), ends);
        QCOMPARE(app.visibleWindows(), visibleAfter);
        if (ends)
            for (int i = 0; i < windowCount; ++i)
                QVERIFY(!app.exists(WindowId(i)));
        Harness::flushDeletes();
    }

    // Exit ends at once wherever it is pressed, whatever the other windows hold.
    void exitEndsEverything_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("exit");
        QTest::newRow("main menu") << WindowId::MainMenu << "Command9";
        QTest::newRow("Armour") << WindowId::Armour << "Command3";
        QTest::newRow("Weapons") << WindowId::Weapons << "Command3";
        QTest::newRow("Potions") << WindowId::Potions << "Command3";
        QTest::newRow("Items") << WindowId::Items << "Command3";
        QTest::newRow("Display") << WindowId::Display << "Command3";
    }
    void exitEndsEverything()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, exit);
        Harness app;
        app.start();
        app.click(WindowId::MainMenu, "Command7"); // Info, visible
        app.click(WindowId::MainMenu, "Command2"); // Weapons
        app.type(WindowId::Weapons, "Text1", "unsaved");
        app.click(WindowId::Weapons, "Command2");   // hidden, holding text
        app.registry().show(id);
        app.click(id, exit);
        QCOMPARE(app.timesEnded(), 1);
        QCOMPARE(app.visibleWindows(), Ids{});
        for (int i = 0; i < windowCount; ++i)
            QVERIFY(!app.exists(WindowId(i)));
        Harness::flushDeletes();
    }

    void keyboardAlone()
    {
        Harness app;
        app.start();
        QWidget *menu = app.window(WindowId::MainMenu);
        // Enter on the focused Armour button, as Space would.
        QTest::keyClick(menu->focusWidget(), Qt::Key_Return);
        QVERIFY(app.visible(WindowId::Armour));
        QWidget *armour = app.window(WindowId::Armour);
        QTest::keyClicks(armour->focusWidget(), "i_helm");
        tabWalk(armour, 10); // to Make Script
        QCOMPARE(armour->focusWidget()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(armour->focusWidget(), Qt::Key_Space);
        QVERIFY(app.visible(WindowId::Display));
        QWidget *display = app.window(WindowId::Display);
        QCOMPARE(display->focusWidget()->objectName(), QStringLiteral("Command1"));
        // Enter elsewhere presses nothing: no button is a default button.
        QTest::keyClick(app.control(WindowId::Display, "Text1"), Qt::Key_Escape);
        QVERIFY(app.visible(WindowId::Display));
        QTest::keyClick(display->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
    }
};

QTEST_MAIN(Shell)
#include "tst_shell.moc"
