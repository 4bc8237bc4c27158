#pragma once

// Where every control of every window stands: its name and its rectangle,
// left, top, width and height, as the layouts design them, in twips (15 to a
// pixel). The tests' own copy, written from the layouts and never read from
// the program's tables: tst_layout holds the real widgets against it, and the
// scripts that click through the real program find a control's place here
// by its name (kestrune_controls).

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

#include "shell/windowid.h"

namespace kestrune::expected {

// A size the layout leaves to the program. Labels given no width are as
// wide as the program makes them (up to the next control in their row), so
// only their left, top and height are designed; the program may also
// indent a label's text clear of a control that reaches over it, which moves
// no rectangle. Whether their captions show whole is tst_captions' check.
inline constexpr int open = -1;

struct Control {
    QString name;
    int left, top, width, height; // a width of 0: a vertical line through left
};

struct Layout {
    WindowId id;
    const char *name;
    int width, height; // the client area
    QList<Control> controls;
    // The control every other one stands in, if any; else they stand in
    // the window.
    QString frame = {};
};

// Every window's layout.
const QList<Layout> &layouts();
// The window's layout, or null if there is none for it.
const Layout *layoutOf(WindowId id);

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
