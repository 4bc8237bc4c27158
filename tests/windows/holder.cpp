// A small Windows program for the Windows installer test: a program of a
// user's that holds named mutexes, as any user of the computer could, to
// show that the installer cannot be held up by them.
//
//   kestrune_holder STOP-FILE NAME...
//
// Creates (or opens) each mutex NAME and holds it, says "holding" on
// standard output, and ends with exit 0 once STOP-FILE exists; exit 1 when
// a mutex could not be had.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring wide(const char *text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size_t(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    out.resize(out.size() - 1);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrune_holder STOP-FILE NAME...\n");
        return 2;
    }
    std::vector<HANDLE> held;
    for (int i = 2; i < argc; ++i) {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, wide(argv[i]).c_str());
        if (!mutex) {
            std::fprintf(stderr, "holder: cannot have the mutex %s (%lu)\n", argv[i], GetLastError());
            return 1;
        }
        held.push_back(mutex);
    }
    std::printf("holding\n");
    std::fflush(stdout);
    const std::wstring stop = wide(argv[1]);
    while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES)
        Sleep(100);
    for (HANDLE mutex : held)
        CloseHandle(mutex);
    return 0;
}
