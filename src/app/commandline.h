#pragma once

#include <QStringList>

#include <optional>

namespace kestrune {

// The program's command line, once Qt has taken its own options from it
// (-platform, -style and the rest, which QApplication reads): nothing to
// answer, so the program starts; or the exit status after the answer.
//   --help, -h, -?   the usage with Qt's own options, on standard output: 0
//   --version        "Kestrune VERSION" on standard output: 0
//   anything else    a message naming it on standard error: 2
// On Windows, where the program has no console, the answer is a message box
// unless its output goes somewhere (started with it redirected), as Qt's
// own help does; "/?" asks for the usage there too.
std::optional<int> answerCommandLine(const QStringList &arguments);

// Nothing to answer, and no display to open the windows on (the platform
// was chosen offscreen for want of one, or Qt fell back to offscreen where
// the display named did not answer, app/platform.h): says so on standard
// error, naming the display that did not answer, for status 1.
int refuseWithoutDisplay();

} // namespace kestrune
