#pragma once

// What only the pixels show of a control, read from what it draws (its
// grab): how its frame or line is drawn, and where its text stands.

#include <QString>

#include <utility>

class QWidget;

namespace kestrune::test {

// How the widget's frame is drawn, read at the middle of each side from the
// outer edge inwards:
//   "sunken, N px"  the top and left edges darker than the bottom and right
//   "raised, N px"  the other way round
//   "etched, N px"  sunken, then raised just inside it: a groove
//   "plain, N px"   all four edges one colour, unlike the inside
//   "none"          nothing drawn at the edges
// N is how many pixels the outermost colour runs inwards.
QString drawnFrame(QWidget *widget);

// How a vertical or horizontal line is drawn, read across its middle:
//   "plain line, N px"   N pixels of one colour
//   "etched line, N px"  N pixels of two colours, one dark and one light
//   "none"
QString drawnLine(QWidget *widget, bool vertical);

// How far the first drawn text stands below the top of the widget's box and
// how far the last stands above its bottom, in pixels: (top, bottom). Ink is
// what differs from the pixel at the top-left corner.
std::pair<int, int> textMargins(QWidget *widget);

} // namespace kestrune::test
