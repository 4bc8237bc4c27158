// Every window as the user sees it, held against the tests' own table of
// every window (support/layout.cpp): the window's title, client size and
// kind, and every property of every control in it, its rectangle, caption,
// alignment, wrapping, font, frame and focus, and what only the pixels show
// of its frame, line or note (support/pixels.h). A control the window has
// and the table lacks is a fault, and so is one the table has and the
// window lacks. Faults are told by window, control and property, with what
// the window has and what the table says; places in twips, as the layouts
// give them.
//
// Then the keys on every button of the table: Enter or Space presses a
// focused button, Enter with Shift, Ctrl or Alt held does not.

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>

#include "base/desktop.h"
#include "support/compare.h"
#include "support/harness.h"
#include "support/layout.h"
#include "support/pixels.h"
#include "widgets/picturebox.h"
#include "widgets/scriptbox.h"

using namespace kestrune;
using namespace kestrune::test;
using namespace kestrune::expected;

namespace {

// The controls a window is made of: every widget named as a control is.
QList<QWidget *> controlsOf(const QWidget *window)
{
    // The pattern is anchored at both ends, so Command1 and lblStatus match, while a helper widget
    // that Qt makes inside a control, such as qt_scrollarea_viewport, does not. A control named
    // outside this pattern is not found and would be told as missing from the window. findChildren
    // goes down through every level, so controls inside a frame are found too.
    static const QRegularExpression control(QStringLiteral("^(Command|Text|Label|Frame|Picture|Line)\\d+$|^lbl\\w+$"));
    QList<QWidget *> found;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (control.match(w->objectName()).hasMatch())
            found << w;
    return found;
}

// The window's kind and the table's both get their words here, so the two can be compared as plain
// text.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Button: return QStringLiteral("button");
    case Kind::Label: return QStringLiteral("label");
    case Kind::Field: return QStringLiteral("field");
    case Kind::ScriptBox: return QStringLiteral("script box");
    case Kind::Frame: return QStringLiteral("frame");
    case Kind::Picture: return QStringLiteral("picture box");
    case Kind::Line: return QStringLiteral("line");
    }
    return {};
}

QString kindOf(const QWidget *w)
{
    // The order of the tests matters: a QLabel is itself a QFrame, so the plain QFrame test has to
    // come last, or labels would be told as frames.
    if (qobject_cast<const QAbstractButton *>(w))
        return kindName(Kind::Button);
    if (qobject_cast<const QLabel *>(w))
        return kindName(Kind::Label);
    if (qobject_cast<const QLineEdit *>(w))
        return kindName(Kind::Field);
    if (qobject_cast<const ScriptBox *>(w))
        return kindName(Kind::ScriptBox);
    if (qobject_cast<const PictureBox *>(w))
        return kindName(Kind::Picture);
    // Lines are QFrames too, and only the frame shape tells one from a frame that holds controls.
    if (const auto *f = qobject_cast<const QFrame *>(w))
        return kindName(f->frameShape() == QFrame::VLine || f->frameShape() == QFrame::HLine ? Kind::Line : Kind::Frame);
    // A widget of no known kind gives its class name, which matches no word of kindName, so the
    // fault shows what stands there instead.
    return QString::fromLatin1(w->metaObject()->className());
}

QString shapeName(Shape shape)
{
    // Indexed by the value of the enumerator, so the words must stay in the order of Shape; a
    // shape added there needs its word here at the same place.
    static const char *const names[] = {"none", "box", "panel", "styled panel", "horizontal line", "vertical line"};
    return QString::fromLatin1(names[int(shape)]);
}
QString shapeOf(const QFrame *f)
{
    switch (f->frameShape()) {
    case QFrame::NoFrame: return shapeName(Shape::None);
    case QFrame::Box: return shapeName(Shape::Box);
    case QFrame::Panel: return shapeName(Shape::Panel);
    case QFrame::StyledPanel: return shapeName(Shape::StyledPanel);
    case QFrame::HLine: return shapeName(Shape::HLine);
    case QFrame::VLine: return shapeName(Shape::VLine);
    // A shape the table has no word for, such as QFrame::WinPanel, reads "shape 3" and so differs
    // from whatever the table says.
    default: return QStringLiteral("shape %1").arg(int(f->frameShape()));
    }
}
QString shadowName(Shadow shadow)
{
    // Indexed by the value of Shadow, so the order must follow that enum.
    static const char *const names[] = {"plain", "raised", "sunken"};
    return QString::fromLatin1(names[int(shadow)]);
}
QString shadowOf(const QFrame *f)
{
    switch (f->frameShadow()) {
    case QFrame::Plain: return shadowName(Shadow::Plain);
    case QFrame::Raised: return shadowName(Shadow::Raised);
    case QFrame::Sunken: return shadowName(Shadow::Sunken);
    }
    return {};
}

QString alignmentName(Qt::Alignment a)
{
    // No flags at all is a case of its own: compareControl leaves the alignment empty for controls
    // that have none, such as buttons and frames.
    if (!a)
        return QStringLiteral("none");
    QStringList parts;
    // Left and middle are what remains when no other flag is set, so AlignVCenter alone and
    // AlignLeft with AlignVCenter both read "left, middle", and AlignRight with AlignTop reads
    // "right, top".
    parts << (a & Qt::AlignRight ? "right" : a & Qt::AlignHCenter ? "centre" : a & Qt::AlignJustify ? "justified" : "left");
    parts << (a & Qt::AlignTop ? "top" : a & Qt::AlignBottom ? "bottom" : "middle");
    return parts.join(QLatin1String(", "));
}

// How the table's frame or line must look in pixels (support/pixels.h):
// Qt draws a box with a shadow as a groove, a line with a shadow as two
// lines, one dark and one light.
QString frameLooks(const Control &c)
{
    // The wording has to be exactly that of drawnFrame and drawnLine, since compareControl
    // compares the texts. A sunken box of line width 1 gives "etched, 1 px".
    switch (c.shape) {
    case Shape::None: return QStringLiteral("none");
    case Shape::Box:
        return c.shadow == Shadow::Plain ? QStringLiteral("plain, %1 px").arg(c.lineWidth)
                                         : QStringLiteral("%1, %2 px").arg(c.shadow == Shadow::Sunken ? "etched" : "ridged").arg(c.lineWidth);
    case Shape::Panel: return QStringLiteral("%1, %2 px").arg(shadowName(c.shadow)).arg(c.lineWidth);
    case Shape::HLine:
    case Shape::VLine:
        // The two lines of a shadowed line are each lineWidth thick, so a width of 1 is expected
        // as "etched line, 2 px".
        return c.shadow == Shadow::Plain ? QStringLiteral("plain line, %1 px").arg(c.lineWidth)
                                         : QStringLiteral("etched line, %1 px").arg(2 * c.lineWidth);
    // An empty text tells compareControl to leave the pixels alone.
    case Shape::StyledPanel: return {}; // the style's own drawing
    }
    return {};
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// Gathers the faults of one window instead of stopping at the first, so a single run tells all of
// them. The test passes when the list is still empty at the end.
class Faults
{
public:
    Faults(QString where, QString source) : source(std::move(source)), where(std::move(where)) {}
    void compare(const QString &control, const QString &property, const QString &has, const QString &table)
    {
        // An empty control name means the property is the window's own, and the space between name
        // and property is then left out. All texts go into one call of arg(), which fills the
        // places in a single pass; with chained calls, a caption holding "%1" would be taken for a
        // place to fill.
        if (has != table)
            list << QStringLiteral("%1 %2%3: has %4, the table says %5")
                        .arg(where, control, control.isEmpty() ? property : QStringLiteral(" ") + property, has, table);
    }
    void compare(const QString &control, const QString &property, bool has, bool table)
    {
        compare(control, property, yesNo(has), yesNo(table));
    }
    void add(const QString &fault) { list << where + QLatin1Char(' ') + fault; }
    // A text that differs: where it first does.
    void compareText(const QString &control, const QString &has, const QString &table)
    {
        if (has != table)
            add(QStringLiteral("%1 text: %2").arg(control, textDifference(has, table, source)));
    }
    QStringList list;
    const QString source; // where the table is written

private:
    QString where;
};

// The quotes make an empty title, or a space at either end, visible in the fault.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + visibleBreaks(text) + QLatin1Char('"');
}

QString twipsText(int left, int top, int width, int height)
{
    // A measure the layout leaves open holds the marker value, which would read as a real number
    // if printed as it is.
    const auto given = [](int twips) { return twips == open ? QStringLiteral("open") : QString::number(twips); };
    return QStringLiteral("%1, %2, %3 x %4 twips").arg(given(left), given(top), given(width), given(height));
}

void compareWindow(Faults &faults, QWidget *window, const Layout &layout)
{
    faults.compare({}, QStringLiteral("title"), quoted(window->windowTitle()), quoted(layout.title));
    // A pixel is 15 twips, so a width of 320 px reads 4800 twips. The table's size goes through
    // px() and back, so both sides are whole pixels and a remainder smaller than a pixel is no
    // fault.
    faults.compare({}, QStringLiteral("client size"),
                   QStringLiteral("%1 x %2 twips").arg(window->width() * 15).arg(window->height() * 15),
                   QStringLiteral("%1 x %2 twips").arg(px(layout.width) * 15).arg(px(layout.height) * 15));

    // A layout may give a separate kind for native Wayland; where it gives none, the ordinary kind
    // holds there too.
    const WindowKind kind = onNativeWayland() && layout.onNativeWayland ? *layout.onNativeWayland : layout.kind;
    const Qt::WindowFlags flags = window->windowFlags();
    // The type has to be compared as a whole, not tested bit by bit: the bits of Qt::Window are
    // also set in Dialog, Tool, Popup and SplashScreen.
    const Qt::WindowType type = window->windowType();
    const auto typeName = [](Qt::WindowType t) {
        switch (t) {
        case Qt::Window: return QStringLiteral("window");
        case Qt::Dialog: return QStringLiteral("dialog");
        case Qt::Tool: return QStringLiteral("tool window");
        case Qt::SplashScreen: return QStringLiteral("splash screen");
        case Qt::Popup: return QStringLiteral("popup");
        default: return QStringLiteral("type 0x%1").arg(int(t), 0, 16);
        }
    };
    faults.compare({}, QStringLiteral("window type"), typeName(type), typeName(kind.dialog ? Qt::Dialog : Qt::Window));
    // A taskbar lists ordinary windows; a dialog without a parent is
    // transient for the program, a tool window or splash screen never listed.
    faults.compare({}, QStringLiteral("taskbar entry"), type == Qt::Window, kind.taskbarEntry);
    // Without CustomizeWindowHint a window gets its usual title bar. With it, only the parts asked
    // for are there, so WindowTitleHint must be set as well. FramelessWindowHint rules out a title
    // bar either way.
    const bool titleBar = !(flags & Qt::FramelessWindowHint) && (!(flags & Qt::CustomizeWindowHint) || flags & Qt::WindowTitleHint);
    faults.compare({}, QStringLiteral("title bar"), titleBar, kind.titleBar);
    faults.compare({}, QStringLiteral("minimize control"), bool(flags & Qt::WindowMinimizeButtonHint), kind.minimize);
    faults.compare({}, QStringLiteral("maximize control"), bool(flags & Qt::WindowMaximizeButtonHint), kind.maximize);
    // Either hint counts as a close control, so a window that should have none must have both
    // cleared.
    faults.compare({}, QStringLiteral("close control"),
                   bool(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)), kind.close);
    faults.compare({}, QStringLiteral("stays on top"), bool(flags & Qt::WindowStaysOnTopHint), kind.staysOnTop);
    // The table has no entry for this, so it is held to be no for every window.
    faults.compare({}, QStringLiteral("stays at the bottom"), bool(flags & Qt::WindowStaysOnBottomHint), false);
    faults.compare({}, QStringLiteral("modal"), window->windowModality() != Qt::NonModal, kind.modal);
    // A fixed size is a minimum equal to the maximum. A window fixed in only one direction counts
    // as resizable.
    faults.compare({}, QStringLiteral("resizable"), window->minimumSize() != window->maximumSize(), kind.resizable);
}

void compareFont(Faults &faults, const QString &name, const QWidget *w, const Control &c)
{
    const QFont font = w->font();
    // No family in the table means the program's own font. QFontInfo tells the font really in use
    // after matching, so a substituted font shows up here as a fault, and so does bold, which the
    // expected text never has.
    if (c.font.family.isEmpty()) {
        const Font program = programFont();
        const QFontInfo shown(font);
        faults.compare(name, QStringLiteral("font"), QStringLiteral("%1 %2 px%3").arg(shown.family()).arg(shown.pixelSize()).arg(shown.bold() ? " bold" : ""),
                       QStringLiteral("%1 %2 px").arg(program.family).arg(program.pixelSize));
        faults.compare(name, QStringLiteral("hinted vertically only"), font.hintingPreference() == QFont::PreferVerticalHinting,
                       program.verticalHintingOnly);
        return;
    }
    // For a named font it is the family asked for that is compared, not the one found, so the
    // result does not depend on whether this machine has the font.
    faults.compare(name, QStringLiteral("font"), font.families().value(0) + (font.bold() ? " bold" : ""),
                   c.font.family + (c.font.bold ? " bold" : ""));
    // Where a font may shrink, the table's size is an upper limit: with 16 in the table, 13 px
    // passes and 17 px is a fault.
    if (c.font.shrinks) {
        if (font.pixelSize() > c.font.pixelSize)
            faults.add(QStringLiteral("%1 font: %2 px, larger than its %3 px").arg(name).arg(font.pixelSize()).arg(c.font.pixelSize));
    } else {
        faults.compare(name, QStringLiteral("font size"), QStringLiteral("%1 px").arg(font.pixelSize()),
                       QStringLiteral("%1 px").arg(c.font.pixelSize));
    }
}

// Takes one control and its row in the table, and adds each difference to faults without stopping.
// The pixel checks near the end need the window to be shown already.
void compareControl(Faults &faults, QWidget *w, const Control &c)
{
    const QString &name = c.name;
    faults.compare(name, QStringLiteral("kind"), kindOf(w), kindName(c.kind));

    // Where it stands. What the layout leaves open is taken as it is.
    const QRect actual = w->geometry();
    const QString stands = QStringLiteral("%1, %2, %3 x %4 twips").arg(actual.x() * 15).arg(actual.y() * 15).arg(actual.width() * 15).arg(actual.height() * 15);
    // A width of 0 marks an upright line. Its widget may be wider than the line, so only the
    // middle counts: a widget 3 px wide at x 10 has its centre at 11, and 11 is what px(c.left)
    // must give.
    if (c.width == 0) {
        // A line: one pixel's middle on its left, running its height.
        const bool placed = actual.center().x() == px(c.left) && actual.top() == px(c.top) && actual.height() == px(c.height);
        if (!placed)
            faults.add(QStringLiteral("%1 place: stands at %2, the table has a line down from %3, %4, %5 twips long")
                           .arg(name, stands).arg(c.left).arg(c.top).arg(c.height));
    } else {
        // An open measure is filled in from the widget itself, so it can never differ, while the
        // given ones must match to the pixel.
        const QRect designed(c.left == open ? actual.x() : px(c.left), c.top == open ? actual.y() : px(c.top),
                             c.width == open ? actual.width() : px(c.width), c.height == open ? actual.height() : px(c.height));
        if (actual != designed)
            faults.add(QStringLiteral("%1 place: stands at %2, the table says %3").arg(name, stands, twipsText(c.left, c.top, c.width, c.height)));
    }

    // These stay as they are for a control without the property, and are compared all the same:
    // the table must have no text for a frame, and no alignment for a button or script box.
    QString text;
    Qt::Alignment alignment;
    bool wraps = false;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        text = b->text();
    } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
        text = l->text();
        alignment = l->alignment();
        wraps = l->wordWrap();
    } else if (const auto *f = qobject_cast<const QLineEdit *>(w)) {
        text = f->text();
        alignment = f->alignment();
    } else if (const auto *box = qobject_cast<const ScriptBox *>(w)) {
        text = box->script();
        // Either setting alone turns wrapping off, so both must allow it.
        wraps = box->lineWrapMode() != QPlainTextEdit::NoWrap && box->wordWrapMode() != QTextOption::NoWrap;
    }
    faults.compareText(name, text, c.text);
    faults.compare(name, QStringLiteral("alignment"), alignmentName(alignment), alignmentName(c.alignment));
    faults.compare(name, QStringLiteral("wraps"), wraps, c.wraps);
    compareFont(faults, name, w, c);
    // Focus by the Tab key is what counts. StrongFocus and WheelFocus include it; a control that
    // takes the focus by a click only reads "no".
    faults.compare(name, QStringLiteral("takes the focus"), bool(w->focusPolicy() & Qt::TabFocus), c.takesFocus);

    // Its frame, as set and as drawn.
    const auto *frame = qobject_cast<const QFrame *>(w);
    // Buttons and line edits are not QFrames, so they have no frame shape to ask for and count as
    // "none".
    const QString shape = frame ? shapeOf(frame) : shapeName(Shape::None);
    faults.compare(name, QStringLiteral("frame shape"), shape, shapeName(c.shape));
    // If the table wants a frame and the widget is no QFrame, the shape fault above already says
    // so, and there is no shadow or width to read.
    if (frame && c.shape != Shape::None) {
        faults.compare(name, QStringLiteral("frame shadow"), shadowOf(frame), shadowName(c.shadow));
        faults.compare(name, QStringLiteral("line width"), QString::number(frame->lineWidth()), QString::number(c.lineWidth));
    }
    const QString looks = frameLooks(c);
    // A table shape of None gives "none", not an empty text, so a picture box without a frame is
    // still checked for having nothing drawn at its edge.
    if (!looks.isEmpty() && c.kind != Kind::Label && c.kind != Kind::Field && c.kind != Kind::Button) {
        const bool line = c.shape == Shape::VLine || c.shape == Shape::HLine;
        faults.compare(name, QStringLiteral("drawn"), line ? drawnLine(w, c.shape == Shape::VLine) : drawnFrame(w), looks);
    }
    // Text at the top of its box: its first line's capitals start where
    // the font puts them below the top of a line, whatever room is left.
    if (c.kind == Kind::Label && !text.isEmpty() && (c.alignment & Qt::AlignTop)) {
        const QFontMetrics fm(w->font());
        // Space from the top of a line to the top of its capitals: with an ascent of 12 and
        // capitals 9 high it is 3 px, and a measured top of 2 to 4 passes, since one pixel either
        // way is allowed for.
        const int capitals = fm.ascent() - fm.capHeight();
        const auto [top, bottom] = textMargins(w);
        if (std::abs(top - capitals) > 1)
            faults.add(QStringLiteral("%1 drawn: its text starts %2 px below the top of its box, %3 px left below; "
                                      "at the top it would start %4 px below")
                           .arg(name).arg(top).arg(bottom).arg(capitals));
    }
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and makes
// the rows, and the slot without that ending then runs once for each row.
class Screen : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowLooksAsTheTableSays_data()
    {
        // The rows need a column named "id" of type WindowId, which the test fetches by that name.
        rowPerWindow();
    }
    void everyWindowLooksAsTheTableSays()
    {
        QFETCH(WindowId, id);
        const Layout *layout = layoutOf(id);
        // Checked before the program starts, since everything below reads through this pointer.
        QVERIFY2(layout, qPrintable(windowName(id) + " has no layout in support/layout.cpp"));
        Harness app;
        QWidget *window = app.open(id);
        // Places and pixels are only worth comparing once the window is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Faults faults(QString::fromLatin1(layout->name), layoutSource(id));
        faults.compare({}, QStringLiteral("object name"), window->objectName(), QString::fromLatin1(layout->name));
        compareWindow(faults, window, *layout);

        // Keyed by object name, so names must be unique within a window: a second control of the
        // same name would replace the first.
        QMap<QString, QWidget *> has;
        for (QWidget *w : controlsOf(window))
            has.insert(w->objectName(), w);
        for (const Control &c : layout->controls) {
            // take() removes the control from the map, so what is left after the loop is what the
            // table lacks. For a name not in the map it gives a null pointer.
            QWidget *w = has.take(c.name);
            if (!w) {
                faults.add(c.name + QStringLiteral(": in the table, not in the window"));
                continue;
            }
            // Inside the frame, if the window has one.
            const QString parent = layout->frame.isEmpty() || c.name == layout->frame ? window->objectName() : layout->frame;
            // The frame itself stands in the window, and with a frame every other control stands
            // in it. Places are measured from the parent, so a control in the wrong one would be
            // held against the wrong origin. The parent is never null, as the controls were found
            // below the window.
            faults.compare(c.name, QStringLiteral("stands in"), w->parentWidget()->objectName(), parent);
            compareControl(faults, w, c);
        }
        for (const QString &extra : has.keys())
            faults.add(extra + QStringLiteral(": in the window, not in the table"));
        // The only check on the faults, made after all controls are done, so the message lists
        // them all, one to a line.
        QVERIFY2(faults.list.isEmpty(), qPrintable(QLatin1Char('\n') + faults.list.join(QLatin1Char('\n'))
                                                   + QStringLiteral("\n(the table: %1)").arg(faults.source)));
    }

    // A focused button is pressed by Enter (either key) or Space, with no
    // key held; Enter with Shift, Ctrl or Alt held presses nothing.
    void buttonsTakeEnterAndSpaceOnly_data()
    {
        // Column names and types must be those the test gives to QFETCH.
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("button");
        for (const Layout &layout : layouts())
            for (const Control &c : layout.controls)
                if (c.kind == Kind::Button)
                    QTest::addRow("%s %s", layout.name, qPrintable(c.name)) << layout.id << c.name;
    }
    void buttonsTakeEnterAndSpaceOnly()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, button);
        // Qt reports the Enter key of the number pad with KeypadModifier, so that flag goes with
        // Key_Enter here and below and does not count as a held key.
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> nothing{
            {Qt::Key_Return, Qt::ShiftModifier},
            {Qt::Key_Return, Qt::ControlModifier},
            {Qt::Key_Return, Qt::AltModifier},
            {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier},
            {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier},
            {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier},
        };
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses{
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
        for (const auto &[key, modifiers] : presses) {
            // A fresh program for each press: a press may end it.
            Harness app;
            app.open(id);
            auto *b = app.control<QAbstractButton>(id, button);
            b->setFocus();
            // The spy has to be there before the first key is sent, since it counts only the
            // clicks that come after it.
            QSignalSpy pressed(b, &QAbstractButton::clicked);
            // The held keys are tried once, in the first round and before its real press. They
            // should do nothing, so they can share one program, and they must come first because
            // the press may close the window.
            if (key == presses.first().first && modifiers == presses.first().second) {
                for (const auto &[heldKey, held] : nothing) {
                    QTest::keyClick(b, heldKey, held);
                    QVERIFY2(pressed.isEmpty(), qPrintable(QStringLiteral("pressed by %1")
                                                               .arg(QKeySequence(heldKey | held).toString())));
                }
            }
            QTest::keyClick(b, key, modifiers);
            // Exactly one click: none means the key is not taken, two that it is handled twice.
            // The count is kept in the spy, so it can be read even if the press did away with the
            // button; b itself should not be used after the press.
            QVERIFY2(pressed.size() == 1, qPrintable(QStringLiteral("%1 pressed it %2 times")
                                                         .arg(QKeySequence(key | modifiers).toString()).arg(pressed.size())));
            Harness::flushDeletes();
        }
    }
};

// The class is declared in this source file with Q_OBJECT, so its moc output has to be included
// here, after the class.
QTEST_MAIN(Screen)
#include "tst_screen.moc"
