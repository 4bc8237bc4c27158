// The How To keyword reference, opened from the Advanced window: each topic
// button replaces the box with its topic, byte for byte; the window stands
// on its own and is closed through its title bar.

#include <QPlainTextEdit>

#include "support/expected.h"
#include "support/harness.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

using Ids = QList<WindowId>;

constexpr WindowId howTo = WindowId::HowTo;

class HowTo : public QObject
{
    Q_OBJECT

private slots:
    void eachTopicFillsTheBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        for (const auto &[button, lines] : expected::howToTopics)
            QTest::newRow(qPrintable(button)) << button << lines.join("\r\n");
    }
    void eachTopicFillsTheBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Harness app;
        app.open(howTo);
        auto *box = app.control<ScriptBox>(howTo, "Text1");

        // Another topic first, then the user's own typing after it: the
        // button leaves nothing of either.
        app.click(howTo, button == "Command12" ? "Command1" : "Command12"); // SRC, GO
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "typed by hand");

        app.click(howTo, button);
        QCOMPARE(visibleBreaks(box->script()), visibleBreaks(expected));
        QCOMPARE(visibleBreaks(copyAll(box)), visibleBreaks(expected));
        QCOMPARE(app.visibleWindows(), (Ids{WindowId::Advanced, howTo}));
    }

    void tabOrderAndFirstFocus()
    {
        Harness app;
        QWidget *window = app.open(howTo);
        QCOMPARE(window->focusWidget() ? window->focusWidget()->objectName() : QString(), QString("Command1"));
        const QStringList expected{"Command2",  "Command3",  "Command4",  "Command5",  "Command6",  "Command7",
                                   "Command8",  "Command9",  "Command10", "Command11", "Command12", "Command13",
                                   "Command14", "Command15", "Text1",     "Command1"};
        QCOMPARE(tabWalk(window, int(expected.size())), expected);
    }

    // Fifteen topic buttons and no Exit, Cancel or close button of its own;
    // the box starts empty and says what it holds.
    void startsWithAnEmptyBoxAndTopicButtonsOnly()
    {
        Harness app;
        QWidget *window = app.open(howTo);
        QCOMPARE(window->windowTitle(), QString("How To.........."));
        QCOMPARE(window->findChildren<QPushButton *>().size(), 15);
        auto *box = app.control<ScriptBox>(howTo, "Text1");
        QCOMPARE(box->script(), QString());
        QCOMPARE(box->accessibleName(), expected::howToBoxName);
    }

    void closingItLeavesTheAdvancedWindow()
    {
        Harness app;
        app.open(howTo);
        app.click(howTo, "Command3"); // ACT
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
