#include "info/resources.h"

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
    // Eight small PNGs, about 27 KB in all: cheap enough to read at start-up.
    for (int size : std::array{16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/kestrune/icon/kestrune-%1.png").arg(size), QSize(size, size));
    return icon;
}

QString aboutPicturePath()
{
    initResources();
    return QStringLiteral(":/kestrune/about.jpg");
}

} // namespace kestrune
