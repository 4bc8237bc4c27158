#include "info/resources.h"

#include <QImage>
#include <QPixmap>

#include "info/windowicons.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerKestruneResources()
{
    Q_INIT_RESOURCE(kestrune);
}

namespace kestrune {

void initResources()
{
    static const bool done = (registerKestruneResources(), true);
    (void)done;
}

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

QString aboutPicturePath()
{
    initResources();
    return QStringLiteral(":/kestrune/about.jpg");
}

} // namespace kestrune
