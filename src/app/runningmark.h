#pragma once

namespace kestrune {

// On Windows, holds the named mutexes by which the installer and the
// uninstaller tell that Kestrune is running, wherever it was started from
// (the installed folder or an unpacked zip): one in this desktop session's
// namespace and one in the global namespace, which other sessions' installers
// see. Windows releases them when the process ends, however it ends. Elsewhere
// it does nothing.
void markRunning();

} // namespace kestrune
