// The window model: one instance per window, created on first Show, kept
// with its fields when hidden, discarded by its title-bar close; navigation
// through the main menu; the focus; and when the program ends.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>

#include <functional>
#include <optional>
#include <utility>

#include "base/desktop.h"
#include "base/strings.h"
#include "support/compare.h"
#include "support/expected.h"
#include "support/harness.h"
#include "support/names.h"
#include "walk/model.h"
#include "widgets/scriptbox.h"
#include "windows/formtables.h"
#include "windows/mainmenu.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {
using Ids = QList<WindowId>;

// Events anywhere in the program while it watches, each the rule notes (a
// null text: nothing), in order.
class Watch : public QObject
{
public:
    using Rule = std::function<QString(QObject *, QEvent *)>;
    explicit Watch(Rule rule) : rule(std::move(rule)) { qApp->installEventFilter(this); }
    ~Watch() override { qApp->removeEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (QString noted = rule(watched, event); !noted.isNull())
            seen << noted;
        return false;
    }

private:
    Rule rule;
};

// The windows shown and hidden, as the desktop sees them: "show Form2",
// "hide Form1".
QString windowMove(QObject *watched, QEvent *event)
{
    const bool show = event->type() == QEvent::Show;
    if ((show || event->type() == QEvent::Hide) && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        return (show ? QStringLiteral("show ") : QStringLiteral("hide ")) + watched->objectName();
    return {};
}

// What the program says to a screen reader in passing: the name of each
// control whose role is Notification as it starts showing, which Qt's
// AT-SPI bridge tells as such (its accessibility is off without a screen
// reader, so its own events cannot be watched here).
QString announcement(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(watched);
            iface && iface->role() == QAccessible::Notification)
            return iface->text(QAccessible::Name);
    return {};
}

// A button of the program, as it builds it, with what the tests' own model
// (tests/walk/model.h) says it does: none if the model lacks it.
struct ProgramButton {
    WindowId window;
    QString name, caption;
    const walk::Button *expected;
};

const walk::Button *expectedButton(WindowId window, const QString &name)
{
    const walk::Window *w = walk::find(window);
    if (w)
        for (const walk::Button &b : w->buttons)
            if (b.name == name)
                return &b;
    return nullptr;
}

// Every button of every window of the window table.
QList<ProgramButton> everyButton()
{
    Harness app;
    QList<ProgramButton> all;
    for (const WindowIdentity &w : windowTable) {
        app.registry().show(w.id);
        for (const QAbstractButton *b : app.window(w.id)->findChildren<QAbstractButton *>())
            all.append({w.id, b->objectName(), b->text(), expectedButton(w.id, b->objectName())});
    }
    return all;
}

// A button as the failures name it: "Armour, Make Script (Form2 Command1)".
QString describe(WindowId window, const QString &name, const QString &caption)
{
    return QStringLiteral("%1, %2 (%3 %4)")
        .arg(captionName(qstr(identity(window).caption)), captionName(caption), windowName(window), name);
}
QString describe(const ProgramButton &b)
{
    return describe(b.window, b.name, b.caption);
}

QString notInTheModel(const QString &button, WindowId window = WindowId::MainMenu)
{
    return button + QStringLiteral(" is not in the walk's model, ") + walk::modelSource(window);
}

} // namespace

class Shell : public QObject
{
    Q_OBJECT
private slots:
    // The menu's Tab order is its buttons' order in the tests' own model,
    // and every button of the program's menu table is in that model.
    void startsWithTheMainMenuAlone()
    {
        Harness app;
        app.start();
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        for (int i = 1; i < windowCount; ++i)
            QVERIFY2(!app.exists(WindowId(i)), qPrintable(windowName(WindowId(i))));
        QWidget *menu = app.window(WindowId::MainMenu);
        QCOMPARE(menu->windowTitle(), expected::windowCaption(WindowId::MainMenu));
        for (const WindowButton &b : mainMenuButtons)
            QVERIFY2(expectedButton(WindowId::MainMenu, qstr(b.button.name)),
                     qPrintable(notInTheModel(describe(WindowId::MainMenu, qstr(b.button.name),
                                                       qstr(b.button.caption)))));
        QStringList order;
        for (const walk::Button &b : walk::window(WindowId::MainMenu).buttons)
            order << b.name;
        QCOMPARE(menu->focusWidget()->objectName(), order.front());
        order << order.front();
        COMPARE_LIST(tabWalk(menu, int(order.size()) - 1), order.mid(1),
                     "tests/walk/model.h (the main menu's buttons, in their order)");
    }

    // Every window's caption, as the tests have it.
    void everyWindowHasItsCaption_data()
    {
        rowPerWindow();
    }
    void everyWindowHasItsCaption()
    {
        QFETCH(WindowId, id);
        const QString caption = expected::windowCaption(id);
        if (caption.isEmpty())
            QFAIL(qPrintable(windowName(id) + " has no layout in support/layout.cpp, so no caption"));
        Harness app;
        app.registry().show(id);
        QCOMPARE(app.window(id)->windowTitle(), caption);
    }

    // A screen reader calls each button of a window by a name of its own:
    // where captions repeat (the Advanced window's Make Advanced) or are no
    // word (How To's "."), by the tests' own names for them.
    void buttonsAreNamedApart_data()
    {
        rowPerWindow();
    }
    void buttonsAreNamedApart()
    {
        QFETCH(WindowId, id);
        Harness app;
        app.registry().show(id);
        QMap<QString, const QAbstractButton *> heardAs; // name: the button called so
        for (QAbstractButton *b : app.window(id)->findChildren<QAbstractButton *>()) {
            const QString name = QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
            if (const QAbstractButton *other = heardAs.value(name))
                QFAIL(qPrintable(QStringLiteral("a listener hears %1 and %2 alike, as \"%3\"")
                                     .arg(describe(id, other->objectName(), other->text()),
                                          describe(id, b->objectName(), b->text()), name)));
            heardAs.insert(name, b);
        }
        for (auto it = heardAs.cbegin(); it != heardAs.cend(); ++it)
            QCOMPARE(it.key(), expected::buttonName(id, it.value()->objectName()));
    }

    // Each button of the program's menu table that opens a window: it is the
    // tests' way into that window, it does what the tests' model says, and
    // it opens the window again on a second press.
    void menuButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<WindowId>("target");
        QTest::addColumn<bool>("menuStays");
        for (const WindowButton &b : mainMenuButtons)
            if (b.action != ButtonAction::End)
                QTest::newRow(qPrintable(qstr(b.button.caption)))
                    << qstr(b.button.name) << b.target << (b.action == ButtonAction::OpenBeside);
    }
    void menuButtonsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(WindowId, target);
        QFETCH(bool, menuStays);
        const walk::Button *model = expectedButton(WindowId::MainMenu, button);
        if (!model)
            QFAIL(qPrintable(notInTheModel(describe(WindowId::MainMenu, button, QTest::currentDataTag()))));
        QCOMPARE(model->target, target);
        QCOMPARE(model->effect, menuStays ? walk::Effect::OpenBeside : walk::Effect::Open);
        QCOMPARE(Harness::way(target).button, button);

        Harness app;
        app.open(target);
        QCOMPARE(app.window(target)->windowTitle(), expected::windowCaption(target));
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
        rowPerWindowOpenedBeside();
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
    // Every button of every window that the model says moves to another
    // window, and every button the model lacks, which fails by its name.
    void handOffShowsBeforeItHides_data()
    {
        using walk::Effect;
        QTest::addColumn<WindowId>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("missing");
        static const QList<ProgramButton> buttons = everyButton();
        for (const ProgramButton &b : buttons) {
            const QString row = describe(b);
            if (!b.expected) {
                QTest::newRow(qPrintable(row)) << b.window << b.name << QStringList{} << row;
                continue;
            }
            const QString from = windowName(b.window);
            switch (b.expected->effect) {
            case Effect::Open:
            case Effect::MakeScript:
                QTest::newRow(qPrintable(row)) << b.window << b.name
                    << QStringList{"show " + windowName(b.expected->target), "hide " + from} << QString();
                break;
            case Effect::OpenBeside:
                QTest::newRow(qPrintable(row)) << b.window << b.name
                    << QStringList{"show " + windowName(b.expected->target)} << QString();
                break;
            case Effect::ToMenu:
                QTest::newRow(qPrintable(row)) << b.window << b.name
                    << QStringList{"show " + windowName(WindowId::MainMenu), "hide " + from} << QString();
                break;
            case Effect::End:
            case Effect::Fill:
                break;
            }
        }
    }
    void handOffShowsBeforeItHides()
    {
        QFETCH(WindowId, from);
        QFETCH(QString, button);
        QFETCH(QStringList, moves);
        QFETCH(QString, missing);
        if (!missing.isEmpty())
            QFAIL(qPrintable(notInTheModel(missing, from)));
        Harness app;
        app.open(from);
        Watch watch(windowMove);
        app.click(from, button);
        QCOMPARE(watch.seen, moves);
    }

    void infoAndHelpStayOpenWhenTheMenuIsLeft()
    {
        Harness app;
        app.open(WindowId::About);
        app.open(WindowId::Help);
        app.open(WindowId::Armour);
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::Armour, WindowId::Help, WindowId::About}));
    }

    // Escape closes Help and How To wherever the focus is, as their title
    // bar does; any other key leaves them open, a key typed into the How To
    // box goes into the box.
    void escapeClosesHelpAndHowTo_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("focus"); // empty: the window itself
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Help, Escape") << WindowId::Help << QString() << int(Qt::Key_Escape) << true;
        QTest::newRow("Help, a letter") << WindowId::Help << QString() << int(Qt::Key_A) << false;
        QTest::newRow("How To, Escape on SRC") << WindowId::HowTo << QStringLiteral("Command1") << int(Qt::Key_Escape) << true;
        QTest::newRow("How To, Escape in the box") << WindowId::HowTo << QStringLiteral("Text1") << int(Qt::Key_Escape) << true;
        QTest::newRow("How To, Enter on SRC") << WindowId::HowTo << QStringLiteral("Command1") << int(Qt::Key_Return) << false;
        QTest::newRow("How To, a letter in the box") << WindowId::HowTo << QStringLiteral("Text1") << int(Qt::Key_A) << false;
    }
    void escapeClosesHelpAndHowTo()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, closes);
        Harness app;
        QWidget *window = app.open(id);
        QWidget *target = focus.isEmpty() ? window : app.control(id, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        Harness::flushDeletes();
        QVERIFY2(app.exists(id) != closes,
                 qPrintable(QStringLiteral("%1 (%2) %3 after %4").arg(captionName(qstr(identity(id).caption)), windowName(id), closes ? "still open" : "closed", QKeySequence(key).toString())));
        if (closes) {
            // What opened it is still there, and nothing else closed.
            QVERIFY(app.visible(Harness::way(id).from));
        } else if (focus == QLatin1String("Text1")) {
            QCOMPARE(app.control<ScriptBox>(id, focus)->toPlainText(), QStringLiteral("a"));
        }
    }

    // Cancel and Make Another Script return to the menu with the focus on the
    // button that left it, and the window keeps what was typed and where.
    void backToTheMenuKeepsFieldsAndFocus_data()
    {
        QTest::addColumn<WindowId>("id");
        for (const FormTable *table : itemWindowTables)
            QTest::newRow(qPrintable(windowName(table->id))) << table->id;
    }
    void backToTheMenuKeepsFieldsAndFocus()
    {
        QFETCH(WindowId, id);
        const QStringList lines = expected::itemLines(id);
        if (lines.isEmpty())
            QFAIL(qPrintable(windowName(id) + " is an item window, and support/expected.cpp has no lines for it"));
        // The last field, which the Tab key reaches last.
        const QString field = QStringLiteral("Text%1").arg(expected::fieldCount(lines));
        const QString menuButton = Harness::way(id).button;
        Harness app;
        app.open(id);
        app.type(id, field, QStringLiteral("  kept value"));
        const auto before = fieldTexts(app.window(id));

        // By the window's Cancel.
        app.press(id, "Cancel");
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
        QCOMPARE(app.window(WindowId::MainMenu)->focusWidget()->objectName(), menuButton);
        app.open(id);
        QCOMPARE(fieldTexts(app.window(id)), before);
        // The click on Cancel took the focus; it is there again.
        QCOMPARE(app.window(id)->focusWidget()->objectName(), controlCalled(app.window(id), u"Cancel"));

        // By Make Script, then Make Another Script.
        app.press(id, "Make Script");
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Display});
        app.press(WindowId::Display, "Make Another Script");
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
        app.press(WindowId::Armour, "Make Script");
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
                app.press(idOf(step.mid(7)), "Cancel");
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
        static const QList<ProgramButton> buttons = everyButton();
        for (const ProgramButton &b : buttons)
            if (b.expected && b.expected->effect == walk::Effect::End)
                QTest::newRow(qPrintable(describe(b))) << b.window << b.name;
    }
    void exitEndsEverything()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, exit);
        Harness app;
        app.open(WindowId::About); // visible
        app.open(WindowId::Weapons);
        app.type(WindowId::Weapons, "Text1", "unsaved");
        app.press(WindowId::Weapons, "Cancel"); // hidden, holding text
        app.registry().show(id);
        app.click(id, exit);
        QCOMPARE(app.timesEnded(), 1);
        QCOMPARE(app.visibleWindows(), Ids{});
        for (int i = 0; i < windowCount; ++i)
            QVERIFY(!app.exists(WindowId(i)));
        Harness::flushDeletes();
    }

    // A press that writes into a box keeps the focus on its button, so the
    // program tells a screen reader what the box now holds: once, with the
    // tests' own lines. So does the display window as a script arrives
    // there, the focus on its first button, and its Clear.
    void pressesThatWriteABoxAreAnnounced_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("announced");
        for (WindowId id : {WindowId::Animals, WindowId::Advanced, WindowId::HowTo})
            for (const expected::Fill &fill : expected::spokenFills(id))
                QTest::addRow("%s %s", qPrintable(windowName(id)), qPrintable(fill.button)) << id << fill.button << fill.announced;
        QTest::newRow("Form10, a script arrives") << WindowId::Display << QString() << expected::announcedFill(
            expected::displayBoxName, expected::fillIn(expected::armourLines, [](int) { return QString(); }));
        QTest::newRow("Form10 Command2") << WindowId::Display << "Command2" << expected::announcedFill(expected::displayBoxName, " ");
    }
    void pressesThatWriteABoxAreAnnounced()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, button);
        QFETCH(QString, announced);
#if defined(Q_OS_WIN) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QSKIP("here the program sends UI Automation's announcement, which Qt drops while no screen reader listens");
#endif
        Harness app;
        std::optional<Watch> heard;
        if (button.isEmpty())
            heard.emplace(announcement);
        QWidget *window = app.open(id);
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (!button.isEmpty()) {
            heard.emplace(announcement);
            app.click(id, button);
        }
        QWidget *focus = window->focusWidget();
        QTRY_COMPARE(heard->seen, QStringList{announced});
        // Nothing more comes, and the focus stayed.
        QTest::qWait(50);
        QCOMPARE(heard->seen, QStringList{announced});
        QCOMPARE(window->focusWidget(), focus);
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
        QCOMPARE(armour->focusWidget()->objectName(), controlCalled(armour, u"Make Script"));
        QTest::keyClick(armour->focusWidget(), Qt::Key_Space);
        QVERIFY(app.visible(WindowId::Display));
        QWidget *display = app.window(WindowId::Display);
        QCOMPARE(display->focusWidget()->objectName(), controlCalled(display, u"Make Another Script"));
        // Escape in the box presses nothing either.
        QTest::keyClick(app.control(WindowId::Display, "Text1"), Qt::Key_Escape);
        QVERIFY(app.visible(WindowId::Display));
        QTest::keyClick(display->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(app.visibleWindows(), Ids{WindowId::MainMenu});
    }
};

QTEST_MAIN(Shell)
#include "tst_shell.moc"
