#pragma once

#include <QIcon>

namespace kestrune {

// The program's icon on its windows, from the pixels compiled into it.
QIcon programIcon();

} // namespace kestrune
