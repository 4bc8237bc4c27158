#include "app/runningmark.h"

#include "version.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace kestrune {

void markRunning()
{
#ifdef _WIN32
    // The installer opens these by name (packaging/windows/kestrune.nsi). The
    // handles are never closed: the mutexes live exactly as long as the
    // process.
    const std::string id = version::appId;
    for (const std::string prefix : {"Local\\", "Global\\"}) {
        const std::wstring name(std::wstring(prefix.begin(), prefix.end()) + std::wstring(id.begin(), id.end()));
        CreateMutexW(nullptr, FALSE, name.c_str());
    }
#endif
}

} // namespace kestrune
