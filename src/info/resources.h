#pragma once

#include <QIcon>
#include <QString>

namespace kestrune {

// The pictures compiled into the program (resources/kestrune.qrc). They live
// in a static library, so they are registered by hand before first use.
void initResources();

// The program's icon on its windows, from the pixels compiled into it.
QIcon programIcon();

// The About window's picture.
QString aboutPicturePath();

} // namespace kestrune
