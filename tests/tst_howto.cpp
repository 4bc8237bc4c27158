// The How To keyword reference, opened from the Advanced window: each topic
// button replaces the box with its topic, byte for byte; the window stands
// on its own and is closed through its title bar.

#include <QPlainTextEdit>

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

    // The How To window, opened from the main menu through the Advanced window.
    static QWidget *open(Harness &app)
    {
        app.start();
        app.click(WindowId::MainMenu, "Command5");
        app.click(WindowId::Advanced, "Command6");
        return app.window(howTo);
    }

private slots:
    void eachTopicFillsTheBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SRC") << "Command1" << QString(
            "SRC\r\n"
            "SRC is the player, so if you type 'SRC.SAY I Am learning to script' in a script then 'I am "
            "learning to script' will appear above the players head.");
        QTest::newRow("SAY") << "Command2" << QString(
            "SAY\r\n"
            "SAY is what is what an object will say when something happens, for instance\r\n"
            "ON=@DAMAGE\r\n"
            "SRC.SAY You will pay for that foul evil doer!");
        QTest::newRow("ACT") << "Command3" << QString(
            "ACT\r\n"
            "ACT is the account of a player which is fairly explanatory, It could be used like this,\r\n"
            "SRC.ACT.EQUIP\r\n"
            "which means that when sumthing happens to this object the players account file will "
            "autoamticaly load it onto the players body");
        QTest::newRow("SYSMESSAGE") << "Command4" << QString(
            "SYSMESSAGE\r\n"
            "SYSMESSAGE is a system message that appears at the side of the screen, You know when u mine and "
            "you dclick a shovel or pickaxe a message says 'Where would you like to mine?' well thats what "
            "this does used very much like SAY just instead of text appearing above the players head it "
            "appears on the side of their screen so only they can see it.");
        QTest::newRow("NEWITEM") << "Command5" << QString(
            "NEWITEM\r\n"
            "When this is triggered a new item will be created, so if i type,\r\n"
            "SRC.NEWITEM=i_fish stakes\r\n"
            "SRC.ACT.EQUIP/SRC.ACT.BOUNCE\r\n"
            " That means that means that the item will be created and equiped or on bounce will "
            "automatically appear in the players bag");
        QTest::newRow("EQUIP") << "Command6" << QString(
            "EQUIP\r\n"
            "When this is entered into a script what ever it is will be equipped when the trigger (as in "
            "ON=@DCLICK ON=@TIMER) has taken place whatever it is, is equiped, fairly simple");
        QTest::newRow("BOUNCE") << "Command7" << QString(
            "BOUNCE\r\n"
            "BOUNCE doesnt actually mean bounce like a ball it actually means put in backpack, so items wehn "
            "dclicked can be told to go into the players backpack. so SRC.ACT.BOUNCE would mean that when "
            "whatever happened to this item it would go into the players backpack without question, (I "
            "ADVISE! that you make sure your item is movable by anybody, or; like in sum shards i've been "
            "in, you end up picking up a special potion which u cnt drink cause u cant pick it up thus no "
            "good to anyone)");
        QTest::newRow("EMOTE") << "Command8" << QString(
            "EMOTE\r\n"
            "Is used the same as SYSMESSAGE and SAY, only it adds * at each side of the message and i think "
            "it ads You See as well, eg\r\n"
            "SRC.EMOTE <SRC.NAME>Shout YAHOOOOO\r\n"
            "would look like in game *You see Blob Shout YAHOOOO");
        QTest::newRow("CONSUME") << "Command9" << QString(
            "CONSUME\r\n"
            "means that the item will consume something like another item when its dclick or when sumthing "
            "else happens to it, you can have as many consumes as you like, However to make the item check "
            "for *example* 100 gold then if it cant find it say a message and not give the player anything, "
            "then if it can find it and cunsumes it, the player gets given an item (player doesnt have to "
            "get an item or anything completely upto you)");
        QTest::newRow("COLOR") << "Command10" << QString(
            "COLOR\r\n"
            "basically means that when whatever happens to something it changes color, please note tht where "
            "players are concerned it might be a plan to make the player go back to his/her normal color "
            "after a period of time or when sumthing happens to the item, *example* if they drop it on the "
            "floor.");
        QTest::newRow("ATTR") << "Command11" << QString(
            "ATTR\r\n"
            "basically gives an item or player attributes that they wouldnt normly have, but instead of "
            "setting it in axis every time the script will automatically do it");
        QTest::newRow("GO") << "Command12" << QString(
            "GO\r\n"
            "means that the player will go ot the given co-ords when something happens to him/her or the "
            "item. so as an example\r\n"
            "SRC.GO 1974,1938,0\r\n"
            "that can be used under ON=@DCLICK and just about every other trigger");
        QTest::newRow("FLAGS") << "Command13" << QString(
            "FLAGS\r\n"
            "These are the same thing as ATTRIBUTES aka ATTR except you use numbers (found in axis) instead "
            "of words. so to freeze its 00000004 etc");
        QTest::newRow("MOVE") << "Command14" << QString(
            "MOVE\r\n"
            "ya all know (well shoudl do) how a ship works on Brelvor, you say ' TURN LEFT' it changes "
            "direction and goes left, this is the trigger used to do it, so on a boat 'TURN LEFT' would look "
            "like in a script *without to much detail*\r\n"
            "ON=@SAY\r\n"
            "ON=TURN LEFT\r\n"
            "move l");
        QTest::newRow(".") << "Command15" << QString(
            "I feel stupid for writing this because its so basic, however i know some bugger will forget it, "
            "and have a go at my program (calling it nasty name, that kinda thing hurts my feeling j/k) and "
            "email me saying it has a problem. the '.' Is always inbetween........ well for instance\r\n"
            "SRC and SAY so it looks like this\r\n"
            "SRC.SAY\r\n"
            "simple to do and if i get one email about my prog not working right, the poor person who sent "
            "me it will be sent a nice lil reply saying the use of a '.'");
    }
    void eachTopicFillsTheBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Harness app;
        open(app);
        auto *box = app.control<ScriptBox>(howTo, "Text1");

        // Another topic first, then the user's own typing after it: the
        // button leaves nothing of either.
        app.click(howTo, button == "Command12" ? "Command1" : "Command12");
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
        QWidget *window = open(app);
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
        QWidget *window = open(app);
        QCOMPARE(window->windowTitle(), QString("How To.........."));
        QCOMPARE(window->findChildren<QPushButton *>().size(), 15);
        auto *box = app.control<ScriptBox>(howTo, "Text1");
        QCOMPARE(box->script(), QString());
        QVERIFY(!box->accessibleName().isEmpty());
    }

    void closingItLeavesTheAdvancedWindow()
    {
        Harness app;
        open(app);
        app.click(howTo, "Command3");
        app.closeByTitleBar(howTo);
        Harness::flushDeletes();
        QVERIFY(!app.exists(howTo));
        QCOMPARE(app.visibleWindows(), Ids{WindowId::Advanced});
        QVERIFY(!app.ended());

        // Opened again, it starts afresh.
        app.click(WindowId::Advanced, "Command6");
        QCOMPARE(app.control<ScriptBox>(howTo, "Text1")->script(), QString());
        QCOMPARE(app.window(howTo)->focusWidget()->objectName(), QString("Command1"));
    }
};

} // namespace

QTEST_MAIN(HowTo)
#include "tst_howto.moc"
