// A small Windows program for the Windows tests: starts a program as
// Explorer starts a GUI program (no console, no standard handles), waits for
// the first window it shows, and writes what a user sees of it: its caption,
// which of Windows' standard icons it carries, its texts; then presses OK
// (Return) and writes the program's exit code, as UTF-8 lines into a file:
//
//   caption: Kestrune
//   icon: information        (error, warning, question, information, none)
//   text: ...                (each child window's text, one a line)
//   exit: 0
//
// A program that shows no window within 20 s and ends writes "window: none"
// before its exit code. With --redirect, the program is started as cmd starts
// one whose output is redirected into files (its standard handles given). The icon is told by its pixels: the icon control's
// rectangle is read from the screen and held to each standard icon drawn
// here on the same background (another process's icon handle cannot be
// drawn under Wine).
//
//   kestrune_messagebox [--redirect STDOUT STDERR] OUT-FILE PROGRAM [ARG...]
//                                                     exit 0, or 1 with a reason

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wintext.h"

namespace {

using kestrune::wintext::textOf;
using kestrune::wintext::utf8;
using kestrune::wintext::wide;

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct Children {
    std::string lines;
    HWND icon = nullptr;
};

BOOL CALLBACK addChild(HWND child, LPARAM data)
{
    auto *children = reinterpret_cast<Children *>(data);
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (lstrcmpiW(kind, L"Static") == 0 && IsWindowVisible(child))
            children->icon = child;
    }
    const std::wstring text = textOf(child);
    if (!text.empty())
        children->lines += "text: " + utf8(text) + "\n";
    return TRUE;
}

// The pixels of a rectangle of the screen, or of an icon drawn here on a
// background of one colour: 32-bit BGRX rows, top-down.
std::vector<DWORD> pixels(HDC source, int x, int y, int width, int height)
{
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    std::vector<DWORD> out(static_cast<DWORD *>(bits), static_cast<DWORD *>(bits) + size_t(width) * size_t(height));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return out;
}

std::vector<DWORD> drawn(HICON icon, DWORD background, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(GetRValue(background), GetGValue(background), GetBValue(background)));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    std::vector<DWORD> out = pixels(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

// How far two sets of pixels lie apart: the sum of each channel's
// difference.
long long distance(const std::vector<DWORD> &a, const std::vector<DWORD> &b)
{
    long long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
    return sum;
}

// Which standard icon the control shows, by its pixels on the screen.
std::string iconOf(HWND control)
{
    if (!control)
        return "none";
    RECT rect;
    GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return "none";
    HDC screen = GetDC(nullptr);
    const std::vector<DWORD> shown = pixels(screen, rect.left, rect.top, width, height);
    ReleaseDC(nullptr, screen);
    // (A BGRX pixel is a COLORREF's bytes the other way round.)
    const DWORD corner = shown.front();
    const DWORD background = RGB((corner >> 16) & 0xff, (corner >> 8) & 0xff, corner & 0xff);
    // IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION (as wide names:
    // without UNICODE the macros are narrow ones).
    const struct {
        const char *name;
        WORD id;
    } standard[] = {{"error", 32513}, {"question", 32514}, {"warning", 32515}, {"information", 32516}};
    std::string best = "none";
    long long bestDistance = -1;
    for (const auto &candidate : standard) {
        const long long d = distance(shown, drawn(LoadIconW(nullptr, MAKEINTRESOURCEW(candidate.id)), background, width, height));
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = candidate.name;
        }
    }
    // Nothing drawn at all (a blank control) is no icon.
    bool blank = true;
    for (DWORD pixel : shown)
        blank = blank && (pixel & 0xffffff) == (corner & 0xffffff);
    if (blank)
        return "none";
    return best;
}

} // namespace

HANDLE output(const char *path)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int main(int argc, char **argv)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    BOOL inherit = FALSE;
    int first = 1;
    if (argc > 3 && std::string(argv[1]) == "--redirect") {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = output(argv[2]);
        startup.hStdError = output(argv[3]);
        if (startup.hStdOutput == INVALID_HANDLE_VALUE || startup.hStdError == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "messagebox: cannot write %s or %s\n", argv[2], argv[3]);
            return 1;
        }
        inherit = TRUE;
        first = 4;
    }
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: kestrune_messagebox [--redirect STDOUT STDERR] OUT-FILE PROGRAM [ARG...]\n");
        return 2;
    }
    const char *outFile = argv[first];
    std::wstring command = L"\"" + wide(argv[first + 1]) + L"\"";
    for (int i = first + 2; i < argc; ++i)
        command += L" \"" + wide(argv[i]) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, inherit, DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "messagebox: cannot start %s (%lu)\n", argv[first + 1], GetLastError());
        return 1;
    }
    if (inherit) {
        CloseHandle(startup.hStdOutput);
        CloseHandle(startup.hStdError);
    }
    std::string lines;
    Search search{process.dwProcessId, nullptr};
    // The first visible window of the program, or its end.
    for (int tries = 0; tries < 200 && !search.found; ++tries) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found && WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
            break;
    }
    if (search.found) {
        WaitForInputIdle(process.hProcess, 5000);
        Children children;
        EnumChildWindows(search.found, addChild, reinterpret_cast<LPARAM>(&children));
        // The icon, once it is drawn on the screen (up to 5 s).
        std::string icon = iconOf(children.icon);
        for (int tries = 0; children.icon && icon == "none" && tries < 50; ++tries) {
            Sleep(100);
            icon = iconOf(children.icon);
        }
        lines += "caption: " + utf8(textOf(search.found)) + "\n";
        lines += "icon: " + icon + "\n";
        lines += children.lines;
        PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    } else {
        lines += "window: none\n";
    }
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        lines += "exit: still running\n";
        TerminateProcess(process.hProcess, 255);
    } else {
        GetExitCodeProcess(process.hProcess, &code);
        lines += "exit: " + std::to_string(code) + "\n";
    }
    FILE *out = std::fopen(outFile, "wb");
    if (!out || std::fwrite(lines.data(), 1, lines.size(), out) != lines.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "messagebox: cannot write %s\n", outFile);
        return 1;
    }
    return 0;
}
