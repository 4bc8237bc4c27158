// The About and Help windows, opened from the main menu as a user does: what
// the About window shows after it loads again, every way it closes and every
// way it does not, its picture, and the program's icon on every window. What
// they show when opened is the table's (tst_screen).

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>

#include "base/desktop.h"
#include "support/expected.h"
#include "widgets/picturebox.h"
#include "support/harness.h"
#include "base/twips.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

QString caption(Harness &app, WindowId id, const QString &label)
{
    return app.control<QLabel>(id, label)->text();
}

// Labels as "name: text" lines in the order of their names, so that a
// comparison names the label that differs.
QStringList labelLines(const QMap<QString, QString> &texts)
{
    QStringList lines;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + it.value();
    return lines;
}

// What the About window's labels show.
QStringList aboutTexts(Harness &app)
{
    QMap<QString, QString> texts;
    for (QLabel *label : app.window(WindowId::About)->findChildren<QLabel *>())
        texts.insert(label->objectName(), label->text());
    return labelLines(texts);
}

// A click where the window system would deliver it: to the control under the
// point, which is given in twips from the window's top-left corner.
QWidget *clickAt(QWidget *window, QPoint twipsPoint)
{
    const QPoint at(twips(twipsPoint.x()), twips(twipsPoint.y()));
    QWidget *target = window->childAt(at);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
    return target;
}

// Frame1 stands at 150, 0 in the window; controls inside it are placed from there.
QPoint inFrame(int left, int top)
{
    return {150 + left, top};
}

} // namespace

class InfoWindows : public QObject
{
    Q_OBJECT
private slots:
    // Its title, texts, fonts and kind of window are the table's
    // (tst_screen); here what the table does not hold: where it stands and
    // where the focus is.
    void aboutIsCentredWithThePictureFocused()
    {
        Harness app;
        app.open(WindowId::About);
        QWidget *about = app.window(WindowId::About);
        // Where the program puts it; a Wayland compositor places it itself.
        const QPoint offCentre = about->geometry().center() - about->screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 1, "the About window is not centred on the screen");
        QCOMPARE(about->focusWidget()->objectName(), QStringLiteral("Picture1"));
    }

    // The program's version is the one the project is built as, whole: the
    // About window's line and the application's own.
    void versionIsTheProjectVersion()
    {
        Harness app;
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(KESTRUNE_VERSION));
        app.open(WindowId::About);
        QCOMPARE(caption(app, WindowId::About, QStringLiteral("lblVersion")),
                 QStringLiteral("Version " KESTRUNE_VERSION));
    }

    // The desktop pairs the program's windows with its menu entry and icon
    // through the application id.
    void desktopKnowsTheProgramByItsId()
    {
        Harness app;
        app.start();
        QCOMPARE(QGuiApplication::desktopFileName(), expected::applicationId);
    }

    // The self-sizing labels end where the layout anchors them, in the named fonts.
    void aboutLabelsKeepTheirAnchors_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRect>("designed"); // twips, inside Frame1
        QTest::addColumn<int>("pixelSize");  // 0: steps down to fit, from the named size
        QTest::addColumn<int>("namedPixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("lblProductName") << "lblProductName" << QRect(4920, 360, 1965, 765) << 0 << 43 << true;
        QTest::newRow("lblPlatform") << "lblPlatform" << QRect(4920, 1080, 1815, 360) << 0 << 21 << true;
        QTest::newRow("lblVersion") << "lblVersion" << QRect(5160, 1680, 1275, 285) << 16 << 16 << true;
        QTest::newRow("lblCopyright") << "lblCopyright" << QRect(5040, 2040, 1575, 255) << 11 << 11 << false;
        QTest::newRow("lblCompany") << "lblCompany" << QRect(5040, 2280, 1575, 255) << 11 << 11 << false;
    }
    void aboutLabelsKeepTheirAnchors()
    {
        QFETCH(QString, label);
        QFETCH(QRect, designed);
        QFETCH(int, pixelSize);
        QFETCH(int, namedPixelSize);
        QFETCH(bool, bold);
        Harness app;
        app.open(WindowId::About);
        auto *l = app.control<QLabel>(WindowId::About, label);
        const QRect at = twipsRect(designed.x(), designed.y(), designed.width(), designed.height());

        QCOMPARE(l->font().families().value(0), QStringLiteral("Arial"));
        QCOMPARE(l->font().bold(), bold);
        if (pixelSize)
            QCOMPARE(l->font().pixelSize(), pixelSize);
        else
            QVERIFY(l->font().pixelSize() <= namedPixelSize);

        QCOMPARE(l->y(), at.y());
        if (l->alignment() & Qt::AlignRight)
            QCOMPARE(l->geometry().right(), at.right());
        else
            QCOMPARE(l->x(), at.x());
        if (l->wordWrap()) {
            QCOMPARE(l->width(), at.width());
            // No word wider than the label: the title shows whole.
            const QFontMetrics fm(l->font());
            for (const QString &word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(fm.boundingRect(word).width() <= l->width(), qPrintable(word));
        }
        // A font that steps down does so only as far as it must.
        if (!pixelSize && l->font().pixelSize() < namedPixelSize) {
            QFont larger = l->font();
            larger.setPixelSize(larger.pixelSize() + 1);
            auto *box = app.control<QWidget>(WindowId::About, QStringLiteral("Picture1"));
            const int room = l->wordWrap() ? l->width() : l->geometry().right() - box->geometry().right();
            QVERIFY(QFontMetrics(larger).horizontalAdvance(l->text()) > room);
        }
        QVERIFY2(captionFaults(app.window(WindowId::About)).isEmpty(),
                 qPrintable(captionFaults(app.window(WindowId::About)).join(QLatin1Char('\n'))));
    }

    // Each key with the text X11 gives it.
    void aboutClosesOnCharacterKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        const int none = Qt::NoModifier;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << true;
        QTest::newRow("a") << int(Qt::Key_A) << none << "a" << true;
        QTest::newRow("shift+Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "Z" << true;
        QTest::newRow("ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << true;
        QTest::newRow("7") << int(Qt::Key_7) << none << "7" << true;
        // Tab makes a character too; the picture box, which would move the
        // focus on, never sees it.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "\x7f" << false;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << none << "" << false;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << none << "" << false;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none << "" << false;
        QTest::newRow("Control alone") << int(Qt::Key_Control) << none << "" << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << false;
        QTest::newRow("F10") << int(Qt::Key_F10) << none << "" << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << false;
    }
    void aboutClosesOnCharacterKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        Harness app;
        app.open(WindowId::About);
        // The key goes where the user's would: to the control with the focus.
        QWidget *focus = app.window(WindowId::About)->focusWidget();
        QVERIFY(focus);
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        Harness::flushDeletes();
        QCOMPARE(app.exists(WindowId::About), !closes);
        if (!closes)
            QVERIFY(app.visible(WindowId::About));
        QVERIFY(app.visible(WindowId::MainMenu));
        QVERIFY(!app.ended());
    }

    void aboutIgnoresTheRepeatsOfTheKeyThatOpenedIt()
    {
        Harness app;
        app.start();
        QWidget *info = app.control(WindowId::MainMenu, Harness::way(WindowId::About).button);
        info->setFocus();
        QTest::keyPress(info, Qt::Key_Return);
        QVERIFY(app.visible(WindowId::About));
        QWidget *focus = app.window(WindowId::About)->focusWidget();
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(focus, &repeat);
        QVERIFY(app.visible(WindowId::About));
        QTest::keyClick(focus, Qt::Key_Return);
        QVERIFY(!app.exists(WindowId::About));
        Harness::flushDeletes();
    }

    void aboutClosesOnItsClicks_data()
    {
        QTest::addColumn<QPoint>("point"); // twips from the window's top-left
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("closes");
        QTest::newRow("frame, between picture and labels") << inFrame(4800, 2900) << "Frame1" << true;
        QTest::newRow("frame, bottom right corner") << inFrame(7000, 4450) << "Frame1" << true;
        QTest::newRow("frame, above the picture") << inFrame(2000, 120) << "Frame1" << true;
        QTest::newRow("Label3") << inFrame(5280 + 600, 4080 + 120) << "Label3" << true;
        QTest::newRow("picture") << inFrame(120 + 1500, 240 + 1500) << "Picture1" << false;
        QTest::newRow("picture, below the image") << inFrame(120 + 1500, 240 + 4150) << "Picture1" << false;
        QTest::newRow("lblProductName") << inFrame(4920 + 300, 360 + 200) << "lblProductName" << false;
        QTest::newRow("lblPlatform") << inFrame(4920 + 1500, 1080 + 150) << "lblPlatform" << false;
        QTest::newRow("lblVersion") << inFrame(5160 + 1000, 1680 + 120) << "lblVersion" << false;
        QTest::newRow("lblCopyright") << inFrame(5040 + 300, 2040 + 120) << "lblCopyright" << false;
        QTest::newRow("lblCompany") << inFrame(5040 + 300, 2280 + 120) << "lblCompany" << false;
        QTest::newRow("Label2") << inFrame(5400 + 300, 3120 + 120) << "Label2" << false;
        QTest::newRow("Label1") << inFrame(5040 + 300, 3360 + 120) << "Label1" << false;
        QTest::newRow("Label4") << inFrame(5160 + 300, 3600 + 120) << "Label4" << false;
        QTest::newRow("left margin") << QPoint(60, 2000) << "frmSplash" << false;
        QTest::newRow("bottom margin") << QPoint(3000, 4600) << "frmSplash" << false;
        QTest::newRow("right margin") << QPoint(7320, 300) << "frmSplash" << false;
    }
    void aboutClosesOnItsClicks()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, under);
        QFETCH(bool, closes);
        Harness app;
        app.open(WindowId::About);
        QWidget *hit = clickAt(app.window(WindowId::About), point);
        QCOMPARE(hit->objectName(), under);
        Harness::flushDeletes();
        QCOMPARE(app.exists(WindowId::About), !closes);
        if (!closes)
            QVERIFY(app.visible(WindowId::About));
        QVERIFY(app.visible(WindowId::MainMenu));
    }

    // Only a left click closes, and only one let go over the control.
    void aboutIgnoresOtherButtonsAndDragsAway()
    {
        Harness app;
        app.open(WindowId::About);
        auto *label3 = app.control<QLabel>(WindowId::About, QStringLiteral("Label3"));
        auto *frame = app.control<QWidget>(WindowId::About, QStringLiteral("Frame1"));
        QTest::mouseClick(label3, Qt::RightButton);
        QTest::mouseClick(frame, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mousePress(label3, Qt::LeftButton);
        QTest::mouseRelease(label3, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        Harness::flushDeletes();
        QVERIFY(app.visible(WindowId::About));
    }

    void aboutOpensAfreshAfterClosing()
    {
        Harness app;
        app.open(WindowId::About);
        QPointer<QWidget> first = app.window(WindowId::About);
        const QRect title = app.control<QLabel>(WindowId::About, QStringLiteral("lblProductName"))->geometry();
        QTest::keyClick(first->focusWidget(), Qt::Key_Escape);
        Harness::flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(!app.exists(WindowId::About));

        app.open(WindowId::About);
        QVERIFY(app.visible(WindowId::About));
        QCOMPARE(aboutTexts(app), labelLines(expected::aboutLabels));
        QCOMPARE(caption(app, WindowId::About, QStringLiteral("lblVersion")), expected::aboutLabels.value("lblVersion"));
        QCOMPARE(app.control<QLabel>(WindowId::About, QStringLiteral("lblProductName"))->geometry(), title);
        QCOMPARE(app.window(WindowId::About)->focusWidget()->objectName(), QStringLiteral("Picture1"));
    }

    void infoTwiceGivesOneWindow()
    {
        Harness app;
        app.open(WindowId::About);
        QWidget *about = app.window(WindowId::About);
        app.open(WindowId::About);
        Harness::flushDeletes();
        QCOMPARE(app.window(WindowId::About), about);
        int count = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            count += w->objectName() == QLatin1String("frmSplash");
        QCOMPARE(count, 1);
    }

    void helpClosesByTitleBar()
    {
        Harness app;
        app.open(WindowId::Help);
        app.closeByTitleBar(WindowId::Help);
        Harness::flushDeletes();
        QVERIFY(!app.exists(WindowId::Help));
        QVERIFY(app.visible(WindowId::MainMenu));
        app.open(WindowId::Help);
        QVERIFY(app.visible(WindowId::Help));
    }

    // A screen reader reads the Help note line by line as the window shows
    // it (Orca's flat review builds its lines from these), each line on the
    // note where it is drawn, one under the other.
    void helpNoteIsReadLineByLine()
    {
        Harness app;
        app.open(WindowId::Help);
        auto *note = app.control<QLabel>(WindowId::Help, QStringLiteral("Label1"));
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(note)->textInterface();
        QVERIFY2(text, "the Help note gives a screen reader its text only as one name, not line by line");
        QCOMPARE(text->characterCount(), int(expected::helpNote.size()));
        const QRect shown(note->mapToGlobal(QPoint(0, 0)), note->size());
        QStringList lines;
        int top = -1;
        for (int offset = 0, start = 0, end = 0; offset < text->characterCount(); offset = end) {
            lines << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, offset);
            const QRect first = text->characterRect(start);
            QVERIFY2(first.top() > top && shown.contains(first),
                     qPrintable(QStringLiteral("line %1 is not on the note below the one before").arg(lines.size())));
            top = first.top();
        }
        QCOMPARE(lines, expected::helpNoteLines);
    }

    // Every address either window shows is on a domain reserved for examples.
    void addressesAreOnReservedDomains()
    {
        Harness app;
        app.open(WindowId::About);
        app.open(WindowId::Help);
        QString all;
        for (WindowId id : {WindowId::About, WindowId::Help})
            for (QLabel *label : app.window(id)->findChildren<QLabel *>())
                all += label->text() + QLatin1Char('\n');
        const QRegularExpression address(QStringLiteral(R"(\b[\w.+-]+@([\w-]+(?:\.[\w-]+)+))"));
        const QRegularExpression reserved(QStringLiteral(R"((^|\.)(example|example\.(com|net|org))$)"));
        int found = 0;
        for (const QRegularExpressionMatch &m : address.globalMatch(all)) {
            ++found;
            QVERIFY2(reserved.match(m.captured(1)).hasMatch(), qPrintable(m.captured(0)));
        }
        QVERIFY(found >= 3);
    }

    void pictureShowsUnscaledFromTheTopLeft()
    {
        Harness app;
        app.open(WindowId::About);
        auto *box = app.control<PictureBox>(WindowId::About, QStringLiteral("Picture1"));
        const QImage picture = box->picture().toImage();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(300, 300));
        // The box is shorter than the picture: the rest is cut off, not squeezed.
        const QRect inside = box->contentsRect();
        QVERIFY(inside.height() < 300);
        // Painted in the box's own pixels, whatever the screen's scale (at
        // 144 dpi a grab has one and a half pixels to each of them).
        QImage shown(box->size(), QImage::Format_ARGB32);
        box->render(&shown);
        for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(40, 200), QPoint(299, 5), QPoint(120, inside.height() - 1)}) {
            if (p.x() >= inside.width())
                continue;
            QCOMPARE(shown.pixelColor(inside.topLeft() + p), picture.pixelColor(p));
        }
    }

    // Where the screen scales the window (120 to 192 dpi), the picture is
    // smoothed, not drawn in blocks. A picture scaled up pixel by pixel
    // repeats its pixels: neighbours along a row that are the same colour
    // are then far more frequent than in the picture itself; smoothed, they
    // are about as frequent.
    void pictureIsSmoothedWhereTheScreenScales_data()
    {
        QTest::addColumn<qreal>("scale");
        for (qreal scale : {1.25, 1.5, 1.75, 2.0})
            QTest::newRow(qPrintable(QStringLiteral("%1 dpi").arg(96 * scale))) << scale;
    }
    void pictureIsSmoothedWhereTheScreenScales()
    {
        QFETCH(qreal, scale);
        Harness app;
        app.open(WindowId::About);
        auto *box = app.control<PictureBox>(WindowId::About, QStringLiteral("Picture1"));
        const QRect inside = box->contentsRect();
        QImage shown((QSizeF(box->size()) * scale).toSize(), QImage::Format_ARGB32);
        shown.setDevicePixelRatio(scale);
        shown.fill(Qt::black);
        box->render(&shown);
        // Of each pair of neighbours along a row, how many are the same.
        const auto repeats = [](const QImage &image, const QRect &part) {
            qint64 same = 0, pairs = 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x < part.right(); ++x, ++pairs)
                    same += image.pixel(x, y) == image.pixel(x + 1, y);
            return double(same) / double(std::max<qint64>(1, pairs));
        };
        const QImage picture = box->picture().toImage().convertToFormat(QImage::Format_ARGB32);
        const double own = repeats(picture, QRect(QPoint(0, 0), inside.size()).intersected(picture.rect()));
        // The part of the box the picture fills, in screen pixels, away
        // from the frame.
        const QRect part = QRectF(QPointF(inside.topLeft()) * scale, QSizeF(inside.size()) * scale)
                               .toAlignedRect()
                               .adjusted(2, 2, -2, -2);
        const double painted = repeats(shown, part);
        QVERIFY2(painted < own + (1 - own) * 0.1,
                 qPrintable(QStringLiteral("at %1 dpi %2 % of neighbouring screen pixels repeat each other, %3 % of the "
                                           "picture's own: drawn in blocks, not smoothed")
                                .arg(96 * scale)
                                .arg(100 * painted, 0, 'f', 1)
                                .arg(100 * own, 0, 'f', 1)));
    }

    // The scalable icon is the picture of the PNG icons: drawn at each
    // size (by rsvg-convert, as a desktop's icon loader draws it), it is
    // within a few shades of that size's PNG, pixel for pixel.
    void scalableIconIsThePngsPicture_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }
    void scalableIconIsThePngsPicture()
    {
        QFETCH(int, size);
#ifdef Q_OS_WIN
        QSKIP("rsvg-convert is a program of the Linux side");
#endif
        const QString icons = QStringLiteral(KESTRUNE_SOURCE_DIR "/resources/icon/");
        QProcess draw;
        draw.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"),
                                                    QString::number(size), icons + QStringLiteral("kestrune.svg")});
        QVERIFY2(draw.waitForFinished(10000) && draw.exitCode() == 0,
                 "rsvg-convert (librsvg2-bin, which make test installs) did not draw resources/icon/kestrune.svg");
        const QImage drawn = QImage::fromData(draw.readAllStandardOutput()).convertToFormat(QImage::Format_ARGB32);
        const QImage png = QImage(icons + QStringLiteral("kestrune-%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(drawn.size(), QSize(size, size));
        QCOMPARE(png.size(), QSize(size, size));
        // Colours premultiplied by their opacity, so a transparent corner
        // counts the same whatever colour it hides.
        double sum = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QColor a = QColor::fromRgba(qPremultiply(drawn.pixel(x, y)));
                const QColor b = QColor::fromRgba(qPremultiply(png.pixel(x, y)));
                sum += std::pow(a.red() - b.red(), 2) + std::pow(a.green() - b.green(), 2) + std::pow(a.blue() - b.blue(), 2)
                       + std::pow(a.alpha() - b.alpha(), 2);
            }
        const double rmse = std::sqrt(sum / (4.0 * size * size));
        QVERIFY2(rmse < 8, qPrintable(QStringLiteral("at %1 px the scalable icon is %2 (RMSE of 0 to 255) from kestrune-%1.png")
                                          .arg(size).arg(rmse, 0, 'f', 1)));
    }

    // The picture box takes the focus (the table's), and a screen reader
    // says so, and says it is a picture (Qt's QFrame is a border's role).
    void pictureBoxIsFocusableForScreenReaders()
    {
        Harness app;
        app.open(WindowId::About);
        auto *box = app.control<PictureBox>(WindowId::About, QStringLiteral("Picture1"));
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(box);
        QVERIFY(spoken);
        QVERIFY(spoken->state().focusable);
        QVERIFY2(spoken->role() == QAccessible::Graphic,
                 qPrintable(QStringLiteral("the About picture is told as role %1, not a picture (Graphic)")
                                .arg(int(spoken->role()))));
    }

    void iconOnEveryWindow_data()
    {
        QTest::addColumn<WindowId>("id");
        for (int i = 0; i < windowCount; ++i)
            QTest::newRow(qPrintable(windowName(WindowId(i)))) << WindowId(i);
    }
    void iconOnEveryWindow()
    {
        QFETCH(WindowId, id);
        Harness app;
        const QIcon icon = app.registry().show(id)->windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            // The pixels of the PNG that is installed into the icon theme.
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage png = QImage(QStringLiteral(KESTRUNE_SOURCE_DIR "/resources/icon/kestrune-%1.png").arg(size))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.pixelColor(size / 2, size / 2 + size / 4).alpha() == 255);
            QVERIFY2(image == png, qPrintable(QStringLiteral("%1 px differs from its PNG").arg(size)));
        }
    }
};

QTEST_MAIN(InfoWindows)
#include "tst_info.moc"
