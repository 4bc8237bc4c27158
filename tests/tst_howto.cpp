// The How To keyword reference, opened from the Advanced window: each topic
// button replaces the box with its topic, byte for byte; the window stands
// on its own and is closed through its title bar or by Escape.

#include <QPlainTextEdit>

#include <optional>

#include "base/strings.h"
#include "support/compare.h"
#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"
#include "windows/howtowindow.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

using Ids = QList<WindowId>;

constexpr WindowId howTo = WindowId::HowTo;

// The tests' own lines for a topic button, if they have them.
std::optional<QStringList> expectedTopic(const QString &button)
{
    for (const auto &[name, lines] : expected::howToTopics)
        if (name == button)
            return lines;
    return std::nullopt;
}

// The tests' own topic buttons, in the order of their numbers.
QStringList expectedButtons()
{
    QStringList names;
    for (const auto &topic : expected::howToTopics)
        names << topic.first;
    return names;
}

class HowTo : public QObject
{
    Q_OBJECT

private slots:
    // One row per topic button of the program's topic table, each held to
    // the tests' own lines for that button.
    void eachTopicFillsTheBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        for (const HowToTopic &topic : howToTopicTable) {
            const QString button = qstr(topic.button.name);
            QTest::newRow(qPrintable(button + " " + qstr(topic.button.caption))) << button << qstr(topic.button.caption);
        }
    }
    void eachTopicFillsTheBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        const auto lines = expectedTopic(button);
        if (!lines)
            QFAIL(qPrintable(QStringLiteral("%1 (%2) has no topic in support/expected.cpp (howToTopics)")
                                 .arg(button, caption)));
        const QString expected = lines->join("\r\n");
        Harness app;
        app.open(howTo);
        auto *box = app.control<ScriptBox>(howTo, "Text1");

        // Another topic first, then the user's own typing after it: the
        // button leaves nothing of either.
        app.press(howTo, caption == "GO" ? "SRC" : "GO");
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "typed by hand");

        app.press(howTo, caption);
        COMPARE_TEXT(box->script(), expected, "tests/support/expected.cpp (howToTopics)");
        COMPARE_TEXT(copyAll(box), expected, "tests/support/expected.cpp (howToTopics), copied");
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::Advanced, howTo}));
    }

    // The tests' own topics, in the order of the buttons' numbers, are the
    // Tab order, the box after them; and they are the window's buttons, each
    // of them, and no other: no Exit, Cancel or close button of its own.
    void tabOrderAndFirstFocus()
    {
        Harness app;
        QWidget *window = app.open(howTo);
        QStringList expected = expectedButtons();
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), expected.front());
        expected << "Text1" << expected.front();
        COMPARE_LIST(tabWalk(window, int(expected.size()) - 1), expected.mid(1),
                     "tests/support/expected.cpp (howToTopics, then the box Text1)");
    }

    void startsWithAnEmptyBoxAndTopicButtonsOnly()
    {
        Harness app;
        QWidget *window = app.open(howTo);
        QCOMPARE(window->windowTitle(), QString("How To.........."));
        QStringList buttons;
        for (const QPushButton *button : window->findChildren<QPushButton *>())
            buttons << button->objectName();
        QStringList expected = expectedButtons();
        buttons.sort();
        expected.sort();
        QCOMPARE(buttons, expected);
        auto *box = app.control<ScriptBox>(howTo, "Text1");
        QCOMPARE(box->script(), QString());
        QCOMPARE(box->accessibleName(), expected::howToBoxName);
    }

    void closingItLeavesTheAdvancedWindow()
    {
        Harness app;
        app.open(howTo);
        app.press(howTo, "ACT");
        app.closeByTitleBar(howTo);
        Harness::flushDeletes();
        QVERIFY(!app.exists(howTo));
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Advanced});
        QVERIFY(!app.ended());

        // Opened again, it starts afresh.
        app.open(howTo);
        QCOMPARE(app.control<ScriptBox>(howTo, "Text1")->script(), QString());
        QCOMPARE(app.window(howTo)->focusWidget()->objectName(), QString("Command1"));
    }
};

} // namespace

QTEST_MAIN(HowTo)
#include "tst_howto.moc"
