// Every caption of every window shows whole in the program's font: no label
// or button text wider or taller than its box, no word of a wrapped label
// broken, nothing lying over a caption; dark text on light ground.

#include <QPlainTextEdit>

#include "support/expected.h"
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

    // The captions fit in the program's own font, which is the font the user
    // reads: a smaller one would fit too. The About window's title, platform,
    // version and maker's lines (its lbl labels) have fonts of their own.
    void everyControlIsInTheProgramsFont_data() { everyCaptionShowsWhole_data(); }
    void everyControlIsInTheProgramsFont()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = app.registry().show(id);
        QList<QWidget *> controls;
        for (QLabel *l : window->findChildren<QLabel *>())
            if (!(id == WindowId::About && l->objectName().startsWith(QLatin1String("lbl"))))
                controls << l;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            controls << b;
        for (QLineEdit *f : window->findChildren<QLineEdit *>())
            controls << f;
        for (QPlainTextEdit *b : window->findChildren<QPlainTextEdit *>())
            controls << b;
        QVERIFY(!controls.isEmpty());
        for (QWidget *w : std::as_const(controls)) {
            const QFontInfo font(w->font());
            const QString where = QStringLiteral("%1 %2").arg(window->objectName(), w->objectName());
            QVERIFY2(font.family() == expected::fontFamily, qPrintable(where + QStringLiteral(": ") + font.family()));
            QVERIFY2(font.pixelSize() == expected::fontPixelSize,
                     qPrintable(where + QStringLiteral(": %1 px").arg(font.pixelSize())));
        }
    }

    // Dark text on light ground in every window, as designed, whatever
    // colour scheme the desktop has: make windows-test runs this again in a
    // Wine prefix set to dark mode, where Qt would otherwise turn Fusion dark.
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
