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

#include "wintext.h"

namespace {

using kestrune::wintext::textOf;
using kestrune::wintext::utf8;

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
    HWND window = FindWindowW(nullptr, kestrune::wintext::wide(argv[1]).c_str());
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
