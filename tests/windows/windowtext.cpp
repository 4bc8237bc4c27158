// A small Windows program for the Windows installer test: writes the texts
// of the visible top-level window with a given caption, its own and each of
// its child windows' (a message box's text is a static control), as UTF-8,
// one a line, into a file. Wine's message boxes do not copy themselves on
// Ctrl+C, and X sees only the caption.
//
//   kestrune_windowtext CAPTION OUT-FILE     exit 0, or 1 with a reason

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring &wide)
{
    std::string out;
    if (!wide.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
        out.resize(size);
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), size, nullptr, nullptr);
    }
    return out;
}

std::wstring textOf(HWND window)
{
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

BOOL CALLBACK addChild(HWND child, LPARAM lines)
{
    *reinterpret_cast<std::string *>(lines) += utf8(textOf(child)) + "\n";
    return TRUE;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestrune_windowtext CAPTION OUT-FILE\n");
        return 2;
    }
    std::wstring caption(size_t(MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, caption.data(), int(caption.size()));
    HWND window = FindWindowW(nullptr, caption.c_str());
    if (!window || !IsWindowVisible(window)) {
        std::fprintf(stderr, "windowtext: no visible window \"%s\"\n", argv[1]);
        return 1;
    }
    std::string lines = utf8(textOf(window)) + "\n";
    EnumChildWindows(window, addChild, reinterpret_cast<LPARAM>(&lines));
    FILE *out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(lines.data(), 1, lines.size(), out) != lines.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "windowtext: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
