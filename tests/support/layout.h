#pragma once

// Every window as the user must see it, written down once: each window's
// title, client size and kind (a dialog or an ordinary window, its title-bar
// controls, its taskbar entry), and each control in it: its kind, its
// rectangle in twips (15 to a pixel) as the layouts design it, its caption
// or text, its alignment and wrapping, its font where it is not the
// program's, its frame or line, and whether it takes the focus. The tests'
// own copy, written from how the windows are designed and never read from
// the program's tables: tst_screen holds the real windows against it, and
// the scripts that click through the real program find a control's place
// here by its name (kestrune_controls). Qt Core alone, so that tool can be
// built for the machine that builds.

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

#include "shell/windowid.h"

namespace kestrune::expected {

// A size or place the layout leaves to the program. Labels given no width
// are as wide as the program makes them (up to the next control in their
// row), so only their left, top and height are designed; the program may
// also indent a label's text clear of a control that reaches over it, which
// moves no rectangle. Whether their captions show whole is tst_captions'
// check.
inline constexpr int open = -1;

enum class Kind {
    Button,    // a push button
    Label,     // a caption or a note
    Field,     // a single-line text box
    ScriptBox, // a multi-line box of script text
    Frame,     // a frame without caption, holding controls
    Picture,   // a picture box
    Line,      // a straight line
};

// How a frame or line is drawn, by the names of Qt's frame shapes and
// shadows. A line's width is its thickness.
enum class Shape { None, Box, Panel, StyledPanel, HLine, VLine };
enum class Shadow { Plain, Raised, Sunken };

struct Font {
    QString family; // empty: the program's font, programFont()
    int pixelSize = 0;
    bool bold = false;
    // Steps down from pixelSize, a pixel at a time, until the text fits.
    bool shrinks = false;
    // FreeType hints vertically only, keeping the font's own advances: what
    // Windows' own font engine would widen (the program's font there).
    bool verticalHintingOnly = false;
};

struct Control {
    QString name;
    int left, top, width, height; // a width of 0: a vertical line through left
    Kind kind = Kind::Label;
    // A button's or label's caption, a field's or box's initial text.
    QString text = {};
    // Where a label's or field's text stands in its box.
    Qt::Alignment alignment = {};
    // A label's text wraps at word boundaries; a box wraps long lines.
    bool wraps = false;
    bool takesFocus = false;
    Shape shape = Shape::None;
    Shadow shadow = Shadow::Plain;
    int lineWidth = 0;
    Font font = {};
};

// What kind of top-level window it is, as the desktop sees it.
struct WindowKind {
    bool dialog = false; // else an ordinary window
    bool titleBar = true;
    bool minimize = true, maximize = true, close = true;
    bool taskbarEntry = true;
    bool staysOnTop = false;
    bool modal = false;
    bool resizable = true;
};

struct Layout {
    WindowId id;
    const char *name;
    QString title;
    int width, height; // the client area
    QList<Control> controls;
    // The control every other one stands in, if any; else they stand in
    // the window.
    QString frame = {};
    WindowKind kind = {};
    // Where Qt's native Wayland platform makes it another kind of window,
    // by design: there Qt draws the title bar itself.
    std::optional<WindowKind> onNativeWayland = std::nullopt;
};

// The font every window's captions, fields and boxes are set in, unless a
// control names its own. On Windows Liberation Sans is the program's own
// copy, hinted vertically only.
Font programFont();

// Every window's layout.
const QList<Layout> &layouts();
// The controls the layouts are written with. A button takes the focus; a
// caption stands on one line, from the left, in the middle of its height; a
// note wraps at word boundaries inside its box, from the top; a field is a
// single line, 285 twips high; a script box is empty, wraps its long lines
// and stands in the style's sunken panel.
Control button(const QString &name, const QString &caption, int left, int top, int width, int height);
Control caption(const QString &name, const QString &text, int left, int top, int width = open, int height = 255);
Control note(const QString &name, const QString &text, int left, int top, int width, int height);
Control textField(const QString &name, int left, int top, int width, const QString &initial = {});
Control scriptBox(const QString &name, int left, int top, int width, int height);

// The window's layout, or null if there is none for it.
const Layout *layoutOf(WindowId id);

// Where the window's layout is written, for a message: the file and table.
QString layoutSource(WindowId id);

// The named control's caption or initial text in the window's layout; empty
// if the layout has no such control.
QString textOf(WindowId id, const QString &control);

// Twips to the nearest pixel.
constexpr int px(int twips)
{
    return (twips * 2 + 15) / 30;
}

// The middle of the named control in pixels from the top-left of its
// window's client area; none if the window has no such control or its
// layout leaves the control's place or size to the program.
std::optional<QPoint> centre(const Layout &layout, const QString &control);

} // namespace kestrune::expected
