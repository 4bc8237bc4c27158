// Every caption of every window shows whole in the program's font: no label
// or button text wider or taller than its box, no word of a wrapped label
// broken, nothing lying over a caption. That they are in the program's own
// font, the one the user reads, is the table's (tst_screen). On Windows, dark text
// on light ground, as the windows were designed.

#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

class CaptionsFit : public QObject
{
    Q_OBJECT
private slots:
    void everyCaptionShowsWhole_data()
    {
        rowPerWindow();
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

    // Dark text on light ground in every window, as designed. On Windows
    // that holds whatever colour scheme the desktop has, as it did with Qt
    // 6.4: make windows-test runs this again in a Wine prefix set to dark
    // mode, where Qt 6.8 would otherwise turn Fusion dark. (On Linux the
    // windows take the desktop's palette, and the tests run on Qt's own.)
    void everyWindowIsLight_data() { everyCaptionShowsWhole_data(); }
    void everyWindowIsLight()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = app.registry().show(id);
        const QPalette palette = window->palette();
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::Text, QPalette::Base},
        };
        for (const auto &[text, ground] : pairs) {
            const QColor ink = palette.color(text), paper = palette.color(ground);
            QVERIFY2(ink.lightness() < 100 && paper.lightness() > 200,
                     qPrintable(QStringLiteral("%1: text %2 on %3").arg(window->objectName(), ink.name(), paper.name())));
        }
    }
};

QTEST_MAIN(CaptionsFit)
#include "tst_captions.moc"
