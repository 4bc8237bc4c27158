// The window model: one instance per window, created on first Show, kept
// with its fields when hidden, discarded by its title-bar close; navigation
// through the main menu; the focus; and when the program ends.

#include <QApplication>

#include "base/desktop.h"
#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {
using Ids = QList<WindowId>;

// The windows shown and hidden while it watches, in order, as the desktop
// sees them: "show Form2", "hide Form1".
class WindowMoves : public QObject
{
public:
    WindowMoves() { qApp->installEventFilter(this); }
    ~WindowMoves() override { qApp->removeEventFilter(this); }
    QStringList moves;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool show = event->type() == QEvent::Show;
        if ((show || event->type() == QEvent::Hide) && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            moves << (show ? QStringLiteral("show ") : QStringLiteral("hide ")) + watched->objectName();
        return false;
    }
};
} // namespace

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
        QCOMPARE(menu->focusWidget()->objectName(), QStringLiteral("Command1"));
        const QStringList order{"Command2", "Command3", "Command4", "Command5", "Command6",
                                "Command7", "Command8", "Command9", "Command1"};
        QCOMPARE(tabWalk(menu, int(order.size())), order);
    }

    // Each by its own button on the main menu (Harness::way).
    void menuButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<WindowId>("target");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("menuStays");
        QTest::newRow("Armour") << WindowId::Armour << "Armour" << false;
        QTest::newRow("Weapons") << WindowId::Weapons << "Weapons" << false;
        QTest::newRow("Potions") << WindowId::Potions << "Potions" << false;
        QTest::newRow("Items") << WindowId::Items << "Items" << false;
        QTest::newRow("Advanced") << WindowId::Advanced << "Advanced" << false;
        QTest::newRow("Animals") << WindowId::Animals << "Humans & Animals" << false;
        QTest::newRow("Info") << WindowId::About << "Info" << true;
        QTest::newRow("Help") << WindowId::Help << "Help" << true;
    }
    void menuButtonsOpenTheirWindows()
    {
        QFETCH(WindowId, target);
        QFETCH(QString, caption);
        QFETCH(bool, menuStays);
        Harness app;
        app.open(target);
        QCOMPARE(app.window(target)->windowTitle(), caption);
        Ids expected{target};
        if (menuStays)
            expected.prepend(WindowId::MainMenu);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(app.visibleWindows(), expected);

        // A second press shows the one window again.
        QWidget *first = app.window(target);
        if (!menuStays)
            app.registry().navigate(target, WindowId::MainMenu);
        app.open(target);
        QCOMPARE(app.window(target), first);
        QVERIFY(first->isVisible());
    }

    // Showing a window that is already visible brings it to the front: it
    // becomes the active window again. (A new window is activated by the
    // offscreen platform itself, so only a visible one shows this.)
    void showingAVisibleWindowActivatesIt_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::newRow("Info") << WindowId::About;
        QTest::newRow("Help") << WindowId::Help;
        QTest::newRow("How To") << WindowId::HowTo;
    }
    void showingAVisibleWindowActivatesIt()
    {
        if (onNativeWayland())
            QSKIP("On Wayland the compositor alone activates windows: Qt reports no window activation there");
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = app.open(id);
        QWidget *opener = app.window(Harness::way(id).from);
        QVERIFY(QTest::qWaitForWindowActive(window));
        opener->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opener));
        QVERIFY(!window->isActiveWindow());

        QCOMPARE(app.open(id), window);
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(window, 1000));
        QCOMPARE(QApplication::activeWindow(), window);
    }

    // A hand-off shows the new window before it hides the old one, so that
    // the program is never without a visible window: on a desktop the focus
    // and the taskbar entry would jump.
    void handOffShowsBeforeItHides_data()
    {
        QTest::addColumn<WindowId>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("Armour") << WindowId::MainMenu << "Command1" << QStringList{"show Form2", "hide Form1"};
        QTest::newRow("Weapons") << WindowId::MainMenu << "Command2" << QStringList{"show Form3", "hide Form1"};
        QTest::newRow("Potions") << WindowId::MainMenu << "Command3" << QStringList{"show Form4", "hide Form1"};
        QTest::newRow("Items") << WindowId::MainMenu << "Command4" << QStringList{"show Form6", "hide Form1"};
        QTest::newRow("Advanced") << WindowId::MainMenu << "Command5" << QStringList{"show Form7", "hide Form1"};
        QTest::newRow("Animals") << WindowId::MainMenu << "Command6" << QStringList{"show Form9", "hide Form1"};
        QTest::newRow("Info") << WindowId::MainMenu << "Command7" << QStringList{"show frmSplash"};
        QTest::newRow("Armour Make Script") << WindowId::Armour << "Command1" << QStringList{"show Form10", "hide Form2"};
        QTest::newRow("Armour Cancel") << WindowId::Armour << "Command2" << QStringList{"show Form1", "hide Form2"};
        QTest::newRow("Make Another Script") << WindowId::Display << "Command1" << QStringList{"show Form1", "hide Form10"};
        QTest::newRow("Advanced Cancel") << WindowId::Advanced << "Command8" << QStringList{"show Form1", "hide Form7"};
        QTest::newRow("Animals Cancel") << WindowId::Animals << "Command2" << QStringList{"show Form1", "hide Form9"};
    }
    void handOffShowsBeforeItHides()
    {
        QFETCH(WindowId, from);
        QFETCH(QString, button);
        QFETCH(QStringList, moves);
        Harness app;
        app.open(from);
        WindowMoves watch;
        app.click(from, button);
        QCOMPARE(watch.moves, moves);
    }

    void infoAndHelpStayOpenWhenTheMenuIsLeft()
    {
        Harness app;
        app.open(WindowId::About);
        app.open(WindowId::Help);
        app.open(WindowId::Armour);
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::Armour, WindowId::Help, WindowId::About}));
    }

    // Cancel and Make Another Script return to the menu with the focus on the
    // button that left it, and the window keeps what was typed and where.
    void backToTheMenuKeepsFieldsAndFocus_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("field");
        QTest::newRow("Armour") << WindowId::Armour << "Text3";
        QTest::newRow("Weapons") << WindowId::Weapons << "Text4";
        QTest::newRow("Potions") << WindowId::Potions << "Text3";
        QTest::newRow("Items") << WindowId::Items << "Text9";
    }
    void backToTheMenuKeepsFieldsAndFocus()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, field);
        const QString menuButton = Harness::way(id).button;
        const QString cancel = QStringLiteral("Command2");
        Harness app;
        app.open(id);
        app.type(id, field, QStringLiteral("  kept value"));
        const auto before = fieldTexts(app.window(id));

        // By the window's Cancel.
        app.click(id, cancel);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        QCOMPARE(app.window(WindowId::MainMenu)->focusWidget()->objectName(), menuButton);
        app.open(id);
        QCOMPARE(fieldTexts(app.window(id)), before);
        // The click on Cancel took the focus; it is there again.
        QCOMPARE(app.window(id)->focusWidget()->objectName(), cancel);

        // By Make Script, then Make Another Script.
        app.click(id, "Command1"); // Make Script
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Display});
        app.click(WindowId::Display, "Command1"); // Make Another Script
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        QCOMPARE(app.window(WindowId::MainMenu)->focusWidget()->objectName(), menuButton);
        app.open(id);
        QCOMPARE(fieldTexts(app.window(id)), before);
    }

    void aDiscardedWindowComesBackFresh()
    {
        Harness app;
        app.open(WindowId::Armour);
        app.type(WindowId::Armour, "Text1", "i_plate");
        app.click(WindowId::Armour, "Command1"); // Make Script
        QCOMPARE(visibleBreaks(app.control<ScriptBox>(WindowId::Display, "Text1")->script()),
                 visibleBreaks(expected::fillIn(expected::armourLines, [](int n) {
                     return n == 1 ? QStringLiteral("i_plate") : QString();
                 })));

        app.closeByTitleBar(WindowId::Display);
        QVERIFY(!app.exists(WindowId::Display));
        // Nothing else was visible: the menu comes back.
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        app.open(WindowId::Armour);
        QCOMPARE(app.control<QLineEdit>(WindowId::Armour, "Text1")->text(), QStringLiteral("i_plate"));
        app.closeByTitleBar(WindowId::Armour);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        app.open(WindowId::Armour);
        QCOMPARE(app.control<QLineEdit>(WindowId::Armour, "Text1")->text(), QString());
        QCOMPARE(app.window(WindowId::Armour)->focusWidget()->objectName(), QStringLiteral("Text1"));
        QVERIFY(!app.ended());
        Harness::flushDeletes();
    }

    // The end rules, each of them. Steps: "open X" opens window X from the
    // main menu, "close X" is the title-bar close of a window, "cancel X" its
    // Cancel. Form1 is the main menu, Form2 Armour, Form5 Help, frmSplash Info.
    void endRules_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<Ids>("visibleAfter");
        QTest::newRow("menu closed at start-up")
            << QStringList{"close Form1"} << true << Ids{};
        QTest::newRow("menu closed, a window hidden")
            << QStringList{"open Form2", "cancel Form2", "close Form1"} << true << Ids{};
        QTest::newRow("the only visible window closed, the menu hidden")
            << QStringList{"open Form2", "close Form2"} << false << Ids{WindowId::MainMenu};
        QTest::newRow("menu closed while Info is open")
            << QStringList{"open frmSplash", "close Form1"} << false << Ids{WindowId::About};
        QTest::newRow("menu gone, then the last window")
            << QStringList{"open Form5", "close Form1", "close Form5"} << true << Ids{};
        QTest::newRow("menu gone, a window hidden, the last visible closed")
            << QStringList{"open Form2", "cancel Form2", "open Form5", "close Form1", "close Form5"} << false
            << Ids{WindowId::MainMenu};
        QTest::newRow("Help closed beside the menu")
            << QStringList{"open Form5", "close Form5"} << false << Ids{WindowId::MainMenu};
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
                app.click(idOf(step.mid(7)), "Command2"); // Cancel
            else
                app.open(idOf(step.mid(5)));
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
        QTest::addColumn<QString>("exit"); // the window's Exit button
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
        app.open(WindowId::About); // visible
        app.open(WindowId::Weapons);
        app.type(WindowId::Weapons, "Text1", "unsaved");
        app.click(WindowId::Weapons, "Command2"); // Cancel: hidden, holding text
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
        // Enter and Escape in a field press nothing: there is no default
        // and no cancel button.
        QTest::keyClick(armour->focusWidget(), Qt::Key_Return);
        QTest::keyClick(armour->focusWidget(), Qt::Key_Escape);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Armour});
        QVERIFY(!app.exists(WindowId::Display));
        tabWalk(armour, expected::fieldCount(expected::armourLines)); // to Make Script
        QCOMPARE(armour->focusWidget()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(armour->focusWidget(), Qt::Key_Space);
        QVERIFY(app.visible(WindowId::Display));
        QWidget *display = app.window(WindowId::Display);
        QCOMPARE(display->focusWidget()->objectName(), QStringLiteral("Command1"));
        // Escape in the box presses nothing either.
        QTest::keyClick(app.control(WindowId::Display, "Text1"), Qt::Key_Escape);
        QVERIFY(app.visible(WindowId::Display));
        QTest::keyClick(display->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
    }
};

QTEST_MAIN(Shell)
#include "tst_shell.moc"
