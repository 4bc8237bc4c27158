// Contrast on whatever palette the desktop hands Qt: every field's, box's
// and button's edge at least 3:1 against the window around it, every text
// at least 4.5:1 against its background (WCAG 2.1, non-text contrast and
// contrast minimum), read from the pixels of every window as it draws
// itself. run.sh runs it under Xvfb with Qt's GTK platform theme on GTK's
// light, dark and high-contrast themes; KESTRUNE_CONTRAST_EXPECT (light or
// dark) says which kind of window the theme must give, so that a theme that
// did not load fails rather than passing on Qt's own palette.
// The focused control's ring is measured too: its thickness, how much its
// pixels change as the focus comes and goes, and its contrast with the
// pixels beside it (WCAG 2.2, focus appearance).
// KESTRUNE_CONTRAST_PALETTE (high-contrast, high-contrast-inverse) hands
// the program a high-contrast palette instead. KESTRUNE_CONTRAST_SHOTS=DIR
// writes each window's picture there, and one with the focus on its first
// control.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "support/harness.h"

using namespace kestrune;
using namespace kestrune::test;

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the rectangle have: a control's background.
QRgb background(const QImage &image, const QRect &r)
{
    QHash<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[image.pixel(x, y)];
    QRgb most = 0;
    int best = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > best)
            best = it.value(), most = it.key();
    return most;
}

// The text's colour: of the pixels in the rectangle, the one that stands
// out most from the background (the middle of a stroke, not its smoothed
// edge).
double textContrast(const QImage &image, const QRect &r)
{
    const QRgb back = background(image, r);
    double most = 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            most = std::max(most, contrast(image.pixel(x, y), back));
    return most;
}

// The edge: the outermost ring of the control at the middle of each side,
// against the pixel just outside it where that is the window (not another
// control); the weakest side counts.
double edgeContrast(const QImage &image, const QRect &r, const QList<QRect> &others)
{
    const QPoint c = r.center();
    const QList<std::pair<QPoint, QPoint>> sides{
        {{c.x(), r.top()}, {c.x(), r.top() - 1}},
        {{c.x(), r.bottom()}, {c.x(), r.bottom() + 1}},
        {{r.left(), c.y()}, {r.left() - 1, c.y()}},
        {{r.right(), c.y()}, {r.right() + 1, c.y()}},
    };
    double weakest = 0; // none measured
    for (const auto &[edge, outside] : sides)
        if (image.rect().contains(outside)
            && std::none_of(others.begin(), others.end(), [&](const QRect &o) { return o != r && o.contains(outside); }))
        {
            const double c = contrast(image.pixel(edge), image.pixel(outside));
            weakest = weakest == 0 ? c : std::min(weakest, c);
        }
    return weakest;
}

// The focus ring of a control, read at the middle of each side from outside
// the control inwards, between the window with the focus on it and the
// window with the focus on nothing: the ring is the first run of pixels
// that change at all. Its thickness and its weakest change are the
// thinnest and weakest side's; beside it, the weakest contrast of its outer
// end with the pixel just outside and of its inner end with the control's
// face (most of its pixels: a caption or a text cursor may come closer),
// with the focus on it.
struct Ring {
    int thickness = 0;
    double change = 1, beside = 1;
};

Ring ringOf(const QImage &focused, const QImage &unfocused, const QRect &r)
{
    const QPoint c = r.center();
    // Each side: where to start outside the control, and the step inwards.
    const QList<std::pair<QPoint, QPoint>> sides{
        {{c.x(), r.top() - 2}, {0, 1}},
        {{c.x(), r.bottom() + 2}, {0, -1}},
        {{r.left() - 2, c.y()}, {1, 0}},
        {{r.right() + 2, c.y()}, {-1, 0}},
    };
    const auto changed = [&](QPoint p) { return contrast(focused.pixel(p), unfocused.pixel(p)); };
    const QRgb face = background(focused, r.adjusted(3, 3, -3, -3));
    Ring ring{1 << 20, 21, 21};
    for (auto [p, step] : sides) {
        const int depth = 8; // from 2 outside to 6 inside the edge
        QList<QPoint> line;
        for (int i = 0; i <= depth; ++i, p += step)
            if (focused.rect().contains(p))
                line << p;
        const auto differs = [&](QPoint p) { return focused.pixel(p) != unfocused.pixel(p); };
        qsizetype first = 0;
        while (first < line.size() && !differs(line[first]))
            ++first;
        qsizetype last = first;
        while (last + 1 < line.size() && differs(line[last + 1]))
            ++last;
        if (first == line.size())
            return {0, 1, 1};
        ring.thickness = std::min(ring.thickness, int(last - first + 1));
        for (qsizetype i = first; i <= last; ++i)
            ring.change = std::min(ring.change, changed(line[i]));
        if (first > 0)
            ring.beside = std::min(ring.beside, contrast(focused.pixel(line[first]), focused.pixel(line[first - 1])));
        ring.beside = std::min(ring.beside, contrast(focused.pixel(line[last]), face));
    }
    return ring;
}

// The window as the screen shows it at a scale (1.5 at 144 dots per inch),
// pixel for pixel: what its backing store holds there.
QImage drawnAt(QWidget *window, qreal scale)
{
    QImage image((QSizeF(window->size()) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    window->render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// One side of a focus ring in device pixels, across the middle half of the
// side, from 4 unscaled pixels outside the control's edge to 4 inside it:
// the first run of pixels that the focus changes. Its width and its
// weakest change are the narrowest and weakest across the side.
struct RingSide {
    const char *name;
    int width = 1 << 20;
    double ratio = 21;
};

QList<RingSide> ringSides(const QImage &focused, const QImage &unfocused, const QRectF &control, qreal scale)
{
    struct Way {
        const char *name;
        QPointF edge;  // the side's first point, on the control's edge
        QPointF along; // the side's direction
        QPointF in;    // towards the inside
        double length;
    };
    const QRectF r = control;
    const QList<Way> ways{
        {"top", r.topLeft(), {1, 0}, {0, 1}, r.width()},
        {"bottom", QPointF(r.left(), r.bottom() - 1), {1, 0}, {0, -1}, r.width()},
        {"left", r.topLeft(), {0, 1}, {1, 0}, r.height()},
        {"right", QPointF(r.right() - 1, r.top()), {0, 1}, {-1, 0}, r.height()},
    };
    const int reach = qCeil(4 * scale);
    QList<RingSide> sides;
    for (const Way &way : ways) {
        RingSide side{way.name};
        for (double at = way.length / 4; at <= way.length * 3 / 4; ++at) {
            const QPointF start = way.edge + way.along * at - way.in * reach;
            int width = 0;
            double ratio = 21;
            bool inRun = false;
            for (int step = 0; step <= 2 * reach; ++step) {
                const QPoint p = (start + way.in * step).toPoint();
                if (!focused.rect().contains(p))
                    continue;
                const bool differs = focused.pixel(p) != unfocused.pixel(p);
                if (!differs && inRun)
                    break;
                if (differs) {
                    inRun = true;
                    ++width;
                    ratio = std::min(ratio, contrast(focused.pixel(p), unfocused.pixel(p)));
                }
            }
            side.width = std::min(side.width, width);
            side.ratio = std::min(side.ratio, inRun ? ratio : 1.0);
        }
        sides << side;
    }
    return sides;
}

// Gives the control the focus, and waits until it has it: on a busy
// machine the X server makes a window active late, and may take the
// activation back from it once more as the window it came from goes, so
// the window is asked again until the focus is there.
bool focusOn(QWidget *control)
{
    return QTest::qWaitFor([control] {
        if (control->hasFocus())
            return true;
        if (!control->window()->isActiveWindow())
            control->window()->activateWindow();
        control->setFocus(Qt::TabFocusReason);
        return control->hasFocus();
    }, 10000);
}

// The palette under test, as the table names it.
QString paletteName(const QWidget *window)
{
    QByteArray name = qgetenv("KESTRUNE_CONTRAST_PALETTE");
    if (name.isEmpty())
        name = qgetenv("QT_QPA_PLATFORMTHEME").isEmpty() ? QByteArray("Qt") : qgetenv("GTK_THEME");
    const bool dark = qGray(window->palette().color(QPalette::Window).rgb()) < 128;
    return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(name), dark ? "dark" : "light");
}

// The tests' table of the controls' edges, on any palette. An unfocused
// field's, box's or button's edge is drawn in the first colour from the
// window's towards its text's, in twentieths, that stands 3.2:1 from the
// window (the text's itself if none does). A focused one's ring is the
// first from the highlight's towards black on a light window, white on a
// dark one, that stands 3.2:1 from the window, the unfocused edge, the
// fields' background and the buttons' face (black or white if none does).
// The corners are rounded.
QRgb firstStandingOut(const QColor &from, const QColor &towards, const QList<QRgb> &against)
{
    for (int step = 0; step <= 20; ++step) {
        const float t = float(step) / 20;
        const QColor mixed = QColor::fromRgbF(from.redF() + (towards.redF() - from.redF()) * t,
                                              from.greenF() + (towards.greenF() - from.greenF()) * t,
                                              from.blueF() + (towards.blueF() - from.blueF()) * t);
        if (std::all_of(against.begin(), against.end(), [&](QRgb c) { return contrast(mixed.rgb(), c) >= 3.2; }))
            return mixed.rgb();
    }
    return towards.rgb();
}

QRgb expectedEdge(const QPalette &palette, bool focused)
{
    const QRgb window = palette.color(QPalette::Window).rgb();
    const QColor text = palette.color(QPalette::WindowText);
    const QRgb edge = firstStandingOut(palette.color(QPalette::Window), text, {window});
    if (!focused)
        return edge;
    const QColor far = qGray(window) > qGray(text.rgb()) ? QColor(Qt::black) : QColor(Qt::white);
    return firstStandingOut(palette.color(QPalette::Highlight), far,
                            {window, edge, palette.color(QPalette::Base).rgb(), palette.color(QPalette::Button).rgb()});
}

// Whether two colours are the same but for rounding.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

// How far a colour is from another, in the sum of its channels.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The edge as drawn: the outermost ring's colour at the middle of its top
// side, and its corners. A rounded corner leaves the ring's corner pixel
// the window's (the edge does not reach it); a square one covers it with
// the edge, whole or but for its smoothing. A corner another control
// covers tells nothing, so the edge is square when none of its four is
// clear. A box's corners stand on its style's own square frame, so only
// fields' and buttons' corners are read. Where the focused control's RING
// stands over the top side (the main menu's buttons share their edges, and
// the focused one's ring covers its neighbours'), the first other side in
// the window is read: bottom, left, right.
QString edgeFault(const QImage &image, const QRect &r, QRgb expected, bool focused, QRgb window, bool corners,
                  const QRect &ring)
{
    QPoint at(r.center().x(), r.top());
    for (const QPoint side : {at, QPoint(r.center().x(), r.bottom()), QPoint(r.left(), r.center().y()),
                              QPoint(r.right(), r.center().y())})
        if (image.rect().contains(side) && (focused || !ring.adjusted(-2, -2, 2, 2).contains(side))) {
            at = side;
            break;
        }
    const QRgb drawn = image.pixel(at);
    QStringList faults;
    if (!near(drawn, expected))
        faults << QStringLiteral("%1 edge %2, the table's %3").arg(focused ? "focused" : "unfocused", hex(drawn), hex(expected));
    const int span = std::max(1, distance(drawn, window));
    bool rounded = !corners;
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        rounded = rounded || distance(image.pixel(corner), window) * 10 < span * 3;
    if (!rounded)
        faults << QStringLiteral("square corners (%1 at the top left), the table's rounded").arg(hex(image.pixel(r.topLeft())));
    return faults.join(QStringLiteral(", "));
}

// A high-contrast palette as a desktop hands it over: black on white, or
// (inverse) white on black, the selection in a strong colour of its own.
QPalette highContrast(bool inverse)
{
    const QColor back = inverse ? Qt::black : Qt::white;
    const QColor fore = inverse ? Qt::white : Qt::black;
    QPalette p(fore, back, back, fore, fore, fore, fore, back, back);
    p.setColor(QPalette::Highlight, inverse ? QColor(0xff, 0xd7, 0x00) : QColor(0x00, 0x33, 0x99));
    p.setColor(QPalette::HighlightedText, inverse ? Qt::black : Qt::white);
    return p;
}

// Opens the window on the palette under test: the desktop's, or the
// high-contrast one KESTRUNE_CONTRAST_PALETTE names (tests/contrast/run.sh).
QWidget *openOnThePalette(Harness &app, WindowId id)
{
    if (const QByteArray which = qgetenv("KESTRUNE_CONTRAST_PALETTE"); !which.isEmpty())
        QApplication::setPalette(highContrast(which == "high-contrast-inverse"));
    return app.open(id);
}

} // namespace

class Contrast : public QObject
{
    Q_OBJECT
private slots:
    void everyWindow_data()
    {
        rowPerWindow();
    }
    void everyWindow()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = openOnThePalette(app, id);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Only an active window's control has the focus and draws its ring:
        // the window's first control, once it really has it.
        if (QWidget *first = window->focusWidget())
            QVERIFY2(focusOn(first), qPrintable(first->objectName() + QStringLiteral(" never had the focus")));
        // Text in every field and box, as a user leaves it.
        for (auto *field : window->findChildren<QLineEdit *>())
            field->setText(QStringLiteral("Wy 0x13d3"));
        for (auto *box : window->findChildren<QPlainTextEdit *>())
            box->setPlainText(QStringLiteral("[ITEMDEF Wy]"));
        // The focused control's edge is its focus ring: it counts too.
        QApplication::processEvents();
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);

        const QRgb windowColour = window->palette().color(QPalette::Window).rgb();
        const QByteArray expect = qgetenv("KESTRUNE_CONTRAST_EXPECT");
        if (!expect.isEmpty())
            QCOMPARE(qGray(windowColour) < 128 ? "dark" : "light", expect);
        if (const QByteArray shots = qgetenv("KESTRUNE_CONTRAST_SHOTS"); !shots.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(shots)).filePath(windowName(id) + QStringLiteral(".png")));

        double edges = 0, texts = 21;
        int focusedEdges = 0, unfocusedEdges = 0;
        QStringList faults;
        const auto rectOf = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        QList<QRect> controls;
        for (const QWidget *w : window->findChildren<QWidget *>())
            if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QPushButton *>(w))
                controls << rectOf(w);
        // Each edge's colour and corners, against the table above
        // (tst_contrast.cpp, expectedEdge).
        const auto drawnEdge = [&](const QWidget *w) {
            const bool focused = w->hasFocus();
            const bool box = qobject_cast<const QPlainTextEdit *>(w);
            const QWidget *focus = window->focusWidget();
            const QRect ring = focus && focus != w ? rectOf(focus) : QRect();
            if (const QString fault = edgeFault(image, rectOf(w), expectedEdge(w->palette(), focused), focused, windowColour, !box, ring);
                !fault.isEmpty())
                faults << QStringLiteral("%1 %2").arg(w->objectName(), fault);
            (focused ? focusedEdges : unfocusedEdges)++;
        };
        const auto edge = [&](const QWidget *w) {
            drawnEdge(w);
            const double c = edgeContrast(image, rectOf(w), controls);
            if (c == 0)
                return; // no side of it has the window beside it
            edges = edges == 0 ? c : std::min(edges, c);
            if (c < 3.0)
                faults << QStringLiteral("%1 edge %2:1").arg(w->objectName()).arg(c, 0, 'f', 2);
        };
        const auto text = [&](const QWidget *w, const QRect &r) {
            const double c = textContrast(image, r);
            texts = std::min(texts, c);
            if (c < 4.5)
                faults << QStringLiteral("%1 text %2:1").arg(w->objectName()).arg(c, 0, 'f', 2);
        };
        for (const QLineEdit *field : window->findChildren<QLineEdit *>()) {
            edge(field);
            text(field, rectOf(field).adjusted(3, 3, -3, -3));
        }
        for (const QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>()) {
            edge(box);
            text(box, QRect(box->viewport()->mapTo(window, QPoint(0, 0)), box->viewport()->size()).adjusted(1, 1, -1, -1));
        }
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            edge(button);
            text(button, rectOf(button).adjusted(3, 3, -3, -3));
        }
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (!label->text().trimmed().isEmpty())
                text(label, rectOf(label) & window->rect());
        qInfo("%s: window #%06x, weakest edge %s, weakest text %.2f:1", qPrintable(windowName(id)),
              unsigned(windowColour & 0xffffff),
              edges == 0 ? "(no control with the window beside it)" : qPrintable(QStringLiteral("%1:1").arg(edges, 0, 'f', 2)),
              texts);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))
                                              + QStringLiteral(" (the edges' table: expectedEdge, tests/contrast/tst_contrast.cpp)")));
        // Every window with controls but the How To window opens with one of
        // them focused: its focused edge was read too.
        if (unfocusedEdges > 0 && id != WindowId::HowTo)
            QVERIFY2(focusedEdges == 1, qPrintable(QStringLiteral("%1 focused edges read").arg(focusedEdges)));
    }

    // The focus ring of every field, box and button at least 2 pixels
    // thick, each of its pixels changing by 3:1 as the focus comes, and 3:1
    // against the pixels beside it (WCAG 2.2, focus appearance).
    void focusRing_data()
    {
        rowPerWindow();
    }
    void focusRing()
    {
        QFETCH(WindowId, id);
        Harness app;
        QWidget *window = openOnThePalette(app, id);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<QWidget *> controls;
        for (QWidget *w : window->findChildren<QWidget *>())
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QPushButton *>(w))
                && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus))
                controls << w;
        if (controls.isEmpty())
            QSKIP("no field, box or button");
        // Fields empty, so what changes is the ring and the text cursor,
        // not a selected text.
        for (auto *field : window->findChildren<QLineEdit *>())
            field->clear();
        const auto photo = [window] {
            QApplication::processEvents();
            return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto rectOf = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };

        // The window as it opens, the focus on its first control.
        if (const QByteArray shots = qgetenv("KESTRUNE_CONTRAST_SHOTS"); !shots.isEmpty())
            photo().save(QDir(QString::fromLocal8Bit(shots)).filePath(windowName(id) + QStringLiteral("-focus.png")));

        QStringList faults;
        Ring weakest{1 << 20, 21, 21};
        QString thinnest, leastChanged, leastBeside;
        for (QWidget *control : controls) {
            QVERIFY2(focusOn(control), qPrintable(control->objectName() + QStringLiteral(" never had the focus")));
            const QImage focused = photo();
            if (QWidget *had = window->focusWidget())
                had->clearFocus();
            const QImage unfocused = photo();
            const Ring ring = ringOf(focused, unfocused, rectOf(control));
            const QString name = control->objectName();
            if (ring.thickness < weakest.thickness)
                weakest.thickness = ring.thickness, thinnest = name;
            if (ring.change < weakest.change)
                weakest.change = ring.change, leastChanged = name;
            if (ring.beside < weakest.beside)
                weakest.beside = ring.beside, leastBeside = name;
            if (ring.thickness < 2 || ring.change < 3.0 || ring.beside < 3.0)
                faults << QStringLiteral("%1 focus ring %2 px, change %3:1, beside it %4:1")
                              .arg(name).arg(ring.thickness).arg(ring.change, 0, 'f', 2).arg(ring.beside, 0, 'f', 2);
        }
        qInfo("%s: focus ring thinnest %d px (%s), least change %.2f:1 (%s), least beside it %.2f:1 (%s)",
              qPrintable(windowName(id)), weakest.thickness, qPrintable(thinnest), weakest.change,
              qPrintable(leastChanged), weakest.beside, qPrintable(leastBeside));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // Each kind of control's ring at each scale the screen may have, on
    // the palette under test: every side at least 2 device pixels wide, every
    // pixel of it changing by 3:1 from the same pixel without the focus (so
    // not smoothed over a half pixel), and not one pixel of a button's
    // caption changed. A row of the table it prints is one control at one
    // scale: its weakest side, that side's width and change.
    void focusRingAtEveryScale_data()
    {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("control");
        QTest::addColumn<qreal>("scale");
        const struct {
            const char *kind;
            WindowId id;
            const char *control;
        } kinds[] = {
            {"field", WindowId::Armour, "Text1"},
            {"field at the window's side", WindowId::Advanced, "Text1"},
            {"button", WindowId::MainMenu, "Command1"},
            {"narrow button", WindowId::Advanced, "Command2"},
            {"script box", WindowId::Display, "Text1"},
            {"script box at the window's side", WindowId::Advanced, "Text21"},
        };
        for (const auto &kind : kinds)
            for (const qreal scale : {1.0, 1.5, 2.0})
                QTest::addRow("%s %gx", kind.kind, scale) << kind.id << QString::fromLatin1(kind.control) << scale;
    }
    void focusRingAtEveryScale()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, control);
        QFETCH(qreal, scale);
        Harness app;
        QWidget *window = openOnThePalette(app, id);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *target = app.control(id, control);
        QVERIFY2(focusOn(target), "the focus did not come to the control");
        const QImage focused = drawnAt(window, scale);
        target->clearFocus();
        QTRY_VERIFY(!target->hasFocus());
        const QImage unfocused = drawnAt(window, scale);

        const QRectF place(QPointF(target->mapTo(window, QPoint(0, 0))) * scale, QSizeF(target->size()) * scale);
        const QList<RingSide> sides = ringSides(focused, unfocused, place, scale);
        const RingSide weakest = *std::min_element(sides.begin(), sides.end(), [](const RingSide &a, const RingSide &b) {
            if ((a.width < 2) != (b.width < 2))
                return a.width < 2;
            return a.ratio != b.ratio ? a.ratio < b.ratio : a.width < b.width;
        });

        // The caption: what the button draws without it that it draws with it.
        int caption = 0, covered = 0;
        if (auto *button = qobject_cast<QPushButton *>(target)) {
            const QString text = button->text();
            button->setText(QString());
            const QImage bare = drawnAt(window, scale);
            button->setText(text);
            for (int y = 0; y < bare.height(); ++y)
                for (int x = 0; x < bare.width(); ++x)
                    if (bare.pixel(x, y) != unfocused.pixel(x, y)) {
                        ++caption;
                        covered += focused.pixel(x, y) != unfocused.pixel(x, y);
                    }
            QVERIFY2(caption > 0, "no caption drawn");
        }
        qInfo("ring | %-34s | %.1fx | %-24s | weakest %-6s | %2d px | %5.2f:1 | caption pixels covered %d of %d",
              QTest::currentDataTag(), scale, qPrintable(paletteName(window)), weakest.name, weakest.width,
              weakest.ratio, covered, caption);
        QStringList faults;
        for (const RingSide &side : sides)
            if (side.width < 2 || side.ratio < 3.0)
                faults << QStringLiteral("%1 side %2 device px, %3:1").arg(side.name).arg(side.width).arg(side.ratio, 0, 'f', 2);
        if (covered > 0)
            faults << QStringLiteral("the ring covers %1 of the caption's %2 pixels").arg(covered).arg(caption);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(Contrast)
#include "tst_contrast.moc"
