#include "info/resources.h"

#include <QImageReader>
#include <QPixmap>

#include <array>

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
    initResources();
    QIcon icon;
    // The sizes a title bar and a taskbar draw; docks and menus take the
    // larger ones from the installed icon theme. Each is read as PNG by name:
    // QIcon::addFile would probe every image plugin to find the format, and
    // decoding all eight sizes cost the start-up about a sixth of its time.
    for (int size : windowIconSizes) {
        QImageReader reader(QStringLiteral(":/kestrune/icon/kestrune-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QString aboutPicturePath()
{
    initResources();
    return QStringLiteral(":/kestrune/about.jpg");
}

} // namespace kestrune
