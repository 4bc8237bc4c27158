// Every caption of every window shows whole in the program's font: no label
// or button text wider or taller than its box, no word of a wrapped label
// broken, nothing lying over a caption. That they are in the program's own
// font, the one the user reads, is the table's (tst_screen).

#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

class CaptionsFit : public QObject
{
    Q_OBJECT
private slots:
    void everyCaptionShowsWhole_data()
    {
        QTest::addColumn<WindowId>("id");
        for (const WindowIdentity &w : windowTable)
            QTest::newRow(w.name.data()) << w.id;
    }
    void everyCaptionShowsWhole()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = app.registry().show(id);
        const QStringList faults = captionFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A caption that cannot fit is reported, so the check above can fail.
    void aTooNarrowBoxIsFound()
    {
        Harness app;
        QWidget *menu = app.registry().show(WindowId::MainMenu);
        auto *button = menu->findChild<QPushButton *>(QStringLiteral("Command2"));
        button->resize(20, button->height());
        QVERIFY(!captionFaults(menu).isEmpty());
    }
};

QTEST_MAIN(CaptionsFit)
#include "tst_captions.moc"
