// A small Windows program for the Windows smoke test: writes the text on the
// Windows clipboard (CF_UNICODETEXT) as UTF-8 into a file, byte for byte, so
// the test sees the line breaks the program put there. Wine's bridge to the
// X clipboard turns CR LF into LF, so only a program inside Windows can tell.
//
//   kestrune_clipboardbytes OUT-FILE     exit 0, or 1 with a reason

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrune_clipboardbytes OUT-FILE\n");
        return 2;
    }
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "clipboard: cannot open it (%lu)\n", GetLastError());
        return 1;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        std::fprintf(stderr, "clipboard: no text on it (%lu)\n", GetLastError());
        CloseClipboard();
        return 1;
    }
    const auto *text = static_cast<const wchar_t *>(GlobalLock(data));
    // The text ends at its terminating zero, not at the end of its block.
    std::wstring wide(text ? text : L"");
    GlobalUnlock(data);
    CloseClipboard();

    std::string utf8;
    if (!wide.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
        utf8.resize(size);
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr, nullptr);
    }
    FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(utf8.data(), 1, utf8.size(), out) != utf8.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "clipboard: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
