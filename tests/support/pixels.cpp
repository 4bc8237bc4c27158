#include "support/pixels.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <utility>

namespace kestrune::test {

namespace {

QImage grabbed(QWidget *widget)
{
    // What the control draws in its own pixels, one to each, whatever the
    // screen's scale: at 144 dpi a grab has one and a half device pixels to
    // each, and scaling it back can drop a one-pixel line.
    QImage image(widget->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    image.fill(widget->palette().color(widget->backgroundRole()));
    widget->render(&image);
    return image;
}

bool same(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
}

int lightness(QRgb c)
{
    return QColor(c).lightness();
}

// The pixels from one edge inwards, at the middle of that side.
QList<QRgb> inwards(const QImage &image, int side, int depth)
{
    const int w = image.width(), h = image.height();
    QList<QRgb> run;
    for (int i = 0; i < depth; ++i) {
        switch (side) {
        case 0: run << image.pixel(w / 2, i); break;         // top
        case 1: run << image.pixel(i, h / 2); break;         // left
        case 2: run << image.pixel(w / 2, h - 1 - i); break; // bottom
        default: run << image.pixel(w - 1 - i, h / 2); break; // right
        }
    }
    return run;
}

} // namespace

QString drawnFrame(QWidget *widget)
{
    const QImage image = grabbed(widget);
    QList<QList<QRgb>> sides;
    for (int side = 0; side < 4; ++side)
        sides << inwards(image, side, 6);
    const auto outer = [&](int side) { return sides[side][0]; };
    const auto runOf = [&](int side) {
        int n = 1;
        while (n < sides[side].size() && same(sides[side][n], outer(side)))
            ++n;
        return n;
    };
    const int thickness = runOf(0);
    const bool oneColour = same(outer(0), outer(1)) && same(outer(0), outer(2)) && same(outer(0), outer(3));
    if (oneColour) {
        // Drawn only if it differs from what lies inside it.
        if (same(outer(0), sides[0][thickness]) || thickness == sides[0].size())
            return QStringLiteral("none");
        return QStringLiteral("plain, %1 px").arg(thickness);
    }
    const int darkFirst = (lightness(outer(0)) + lightness(outer(1))) - (lightness(outer(2)) + lightness(outer(3)));
    // Just inside the outermost run: the same step the other way round makes a groove.
    const auto inner = [&](int side) { return sides[side][runOf(side)]; };
    const int innerDarkFirst = (lightness(inner(0)) + lightness(inner(1))) - (lightness(inner(2)) + lightness(inner(3)));
    if (darkFirst < 0 && innerDarkFirst > 0 && runOf(0) + runOf(2) < 6
        && lightness(inner(0)) > lightness(outer(0)) && lightness(inner(2)) < lightness(outer(2)))
        return QStringLiteral("etched, %1 px").arg(thickness);
    return QStringLiteral("%1, %2 px").arg(darkFirst < 0 ? QStringLiteral("sunken") : QStringLiteral("raised")).arg(thickness);
}

QString drawnLine(QWidget *widget, bool vertical)
{
    const QImage image = grabbed(widget);
    const int across = vertical ? image.width() : image.height();
    const auto at = [&](int i) {
        return vertical ? image.pixel(i, image.height() / 2) : image.pixel(image.width() / 2, i);
    };
    // The background: what stands at either end of the profile.
    const QRgb background = at(0);
    QList<QRgb> ink;
    for (int i = 0; i < across; ++i)
        if (!same(at(i), background))
            ink << at(i);
    if (ink.isEmpty())
        return QStringLiteral("none");
    bool oneColour = true;
    for (QRgb c : std::as_const(ink))
        oneColour = oneColour && same(c, ink.first());
    if (oneColour)
        return QStringLiteral("plain line, %1 px").arg(ink.size());
    return QStringLiteral("etched line, %1 px").arg(ink.size());
}

std::pair<int, int> textMargins(QWidget *widget)
{
    const QImage image = grabbed(widget);
    const QRgb background = image.pixel(0, 0);
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!same(image.pixel(x, y), background)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    if (first < 0)
        return {image.height(), image.height()};
    return {first, image.height() - 1 - last};
}

} // namespace kestrune::test
