// Where every control of every window stands, held against the real
// widgets: its rectangle as the layouts design it (support/layout.cpp).
// Every window of the window table has its designed name, client size and
// no control that is not listed there. Faults are told in twips, as the
// layouts give them.

#include <QFrame>
#include <QRegularExpression>

#include "support/harness.h"
#include "support/layout.h"

using namespace kestrune;
using namespace kestrune::test;
using namespace kestrune::expected;

namespace {

// A rectangle in twips, as the layouts write it.
QString twipsText(int left, int top, int width, int height)
{
    return QStringLiteral("%1, %2, %3 x %4 twips").arg(left).arg(top).arg(width).arg(height);
}
QString twipsText(const QRect &pixels)
{
    return twipsText(pixels.x() * 15, pixels.y() * 15, pixels.width() * 15, pixels.height() * 15);
}
// The controls a window is made of: every widget named as a control is.
QStringList controlNames(const QWidget *window)
{
    static const QRegularExpression control(QStringLiteral("^(Command|Text|Label|Frame|Picture|Line)\\d+$|^lbl\\w+$"));
    QStringList names;
    for (const QWidget *w : window->findChildren<QWidget *>())
        if (control.match(w->objectName()).hasMatch())
            names << w->objectName();
    names.sort();
    return names;
}

} // namespace

class Layouts : public QObject
{
    Q_OBJECT
private slots:
    void everyControlStandsWhereDesigned_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const WindowIdentity &w : windowTable)
            if (const Layout *layout = layoutOf(w.id))
                for (const Control &c : layout->controls)
                    QTest::addRow("%s %s", layout->name, qPrintable(c.name))
                        << layout->id << c.name << c.left << c.top << c.width << c.height;
    }
    void everyControlStandsWhereDesigned()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        Harness app;
        app.open(id);
        const QRect actual = app.control(id, name)->geometry();
        const QString where = QStringLiteral("%1 %2 stands at %3").arg(windowName(id), name, twipsText(actual));
        if (width == 0) {
            // A line: one pixel's middle on its left, running its height.
            const bool placed = actual.center().x() == px(left) && actual.top() == px(top) && actual.height() == px(height);
            QVERIFY2(placed, qPrintable(QStringLiteral("%1, designed as a line down from %2, %3, %4 twips long")
                                            .arg(where).arg(left).arg(top).arg(height)));
            return;
        }
        // What the layout leaves open is taken as it is.
        const QRect designed(left == open ? actual.x() : px(left), top == open ? actual.y() : px(top),
                             width == open ? actual.width() : px(width),
                             height == open ? actual.height() : px(height));
        const auto given = [](int twips) { return twips == open ? QStringLiteral("open") : QString::number(twips); };
        QVERIFY2(actual == designed,
                 qPrintable(QStringLiteral("%1, designed at %2, %3, %4 x %5 twips")
                                .arg(where, given(left), given(top), given(width), given(height))));
    }

    void everyWindowHasItsNameSizeAndControls_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QSize>("designed"); // twips
        // A window of the table with no layout has no name, size or
        // controls here.
        for (const WindowIdentity &w : windowTable) {
            const Layout *layout = layoutOf(w.id);
            QStringList names;
            for (const Control &c : layout ? layout->controls : QList<Control>())
                names << c.name;
            names.sort();
            QTest::newRow(qPrintable(windowName(w.id)))
                << w.id << (layout ? QString::fromLatin1(layout->name) : QString())
                << (layout ? QSize(px(layout->width), px(layout->height)) : QSize())
                << names << (layout ? QSize(layout->width, layout->height) : QSize());
        }
    }
    void everyWindowHasItsNameSizeAndControls()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, name);
        QFETCH(QSize, client);
        QFETCH(QStringList, controls);
        QFETCH(QSize, designed);
        QVERIFY2(!name.isEmpty(), qPrintable(windowName(id) + " has no layout in support/layout.cpp"));
        Harness app;
        QWidget *window = app.open(id);
        QCOMPARE(window->objectName(), name);
        QVERIFY2(window->size() == client,
                 qPrintable(QStringLiteral("%1 is %2 x %3 twips, designed %4 x %5")
                                .arg(name)
                                .arg(window->width() * 15)
                                .arg(window->height() * 15)
                                .arg(designed.width())
                                .arg(designed.height())));
        QCOMPARE(controlNames(window), controls);
    }
};

QTEST_MAIN(Layouts)
#include "tst_layout.moc"
