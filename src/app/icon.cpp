#include "app/icon.h"

#include <QImage>
#include <QPixmap>

#include "app/windowicons.h"

namespace kestrune {

QIcon programIcon()
{
    // The pixels are there already: an image reader, even told the format,
    // would first look through every image format plugin, and reading the
    // PNGs cost the start-up more than anything else beyond a bare window.
    QIcon icon;
    for (const RawIcon &raw : windowIcons) {
        const QImage image(reinterpret_cast<const uchar *>(raw.pixels), raw.size, raw.size,
                           raw.size * int(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace kestrune
