// A small Windows program for the Windows installer test: a program of a
// user's that holds named mutexes, or files open, as any user of the
// computer could, to show what the installer does then.
//
//   kestrune_holder STOP-FILE NAME...
//
// Creates (or opens) each mutex NAME and holds it, or, for a NAME
// "file:PATH", opens that file for reading and shares it for reading only,
// so that no program may write it; says "holding" on standard output, and
// ends with exit 0 once STOP-FILE exists; exit 1 when one could not be had.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "wintext.h"

using kestrune::wintext::wide;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrune_holder STOP-FILE NAME...\n");
        return 2;
    }
    std::vector<HANDLE> held;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        HANDLE handle = name.rfind("file:", 0) == 0
            ? CreateFileW(wide(argv[i] + 5).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)
            : CreateMutexW(nullptr, TRUE, wide(argv[i]).c_str());
        if (!handle || handle == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "holder: cannot hold %s (%lu)\n", argv[i], GetLastError());
            return 1;
        }
        held.push_back(handle);
    }
    std::printf("holding\n");
    std::fflush(stdout);
    const std::wstring stop = wide(argv[1]);
    while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES)
        Sleep(100);
    for (HANDLE handle : held)
        CloseHandle(handle);
    return 0;
}
