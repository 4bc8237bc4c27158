#pragma once

#include <QRect>
#include <QSize>

// Positions and sizes are written in twips, as the layouts give them:
// 1440 to the inch, 15 to a pixel at 96 dots per inch. Qt's own high-DPI
// scaling takes the pixels from there.
namespace kestrune {

constexpr int twips(int t)
{
    return (t + 7) / 15;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

inline QSize twipsSize(int width, int height)
{
    return QSize(twips(width), twips(height));
}

} // namespace kestrune
