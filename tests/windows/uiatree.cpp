// kestrune_uiatree: what a screen reader on Windows finds in a window, read
// through UI Automation as Narrator and NVDA read it: the visible top-level
// window with the given caption, and every element below it, one line each,
// in tree order (a tree walker over every element, depth first).
//
//   kestrune_uiatree CAPTION OUT-FILE [SECONDS]
//
// It waits up to SECONDS (default 20) for the window to appear, and the walk
// must end within the same time; else it writes why on standard error and
// exits 1 (a walk that hangs inside the UI Automation core is ended too).
// The file is UTF-8, one element a line, its fields parted by tabs:
//
//   depth type focusable focused enabled left top width height
//   automation-id class name help-text description
//
// depth 0 is the window itself; type is the control type's name (Button,
// Edit, Text, Image, Window, ...; the number if it has none here); the three
// flags are 1, 0, or ? where the element gives no such property; the
// rectangle is in device pixels from the top-left corner of the window's
// client area (negative for the window's own frame); in the texts a tab,
// line break, carriage return and backslash read \t, \n, \r and \\. The
// help text is Qt's Help text (a widget's What's This); the description is
// UI Automation's FullDescription, which Qt fills with the accessible
// description. A first
// line, starting with "#", names the window, its dots per inch and the
// columns.
//
// Only what a client can read under Wine 10 is asked for: ElementFromHandle,
// CreateTreeWalker(TrueCondition), the Current properties Name, ControlType
// and BoundingRectangle, and the others through GetCurrentPropertyValueEx
// (plain GetCurrentPropertyValue is a stub there). Patterns and Value are
// not read: Wine implements neither.

#include <windows.h>
#include <ole2.h>
#include <uiautomationclient.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string utf8(const wchar_t *wide, int size)
{
    std::string out;
    if (size > 0) {
        out.resize(size_t(WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr)));
        WideCharToMultiByte(CP_UTF8, 0, wide, size, out.data(), int(out.size()), nullptr, nullptr);
    }
    return out;
}

std::string field(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string bstr(BSTR text)
{
    std::string out = text ? utf8(text, int(SysStringLen(text))) : std::string();
    SysFreeString(text);
    return field(out);
}

const char *typeName(CONTROLTYPEID id)
{
    static const char *const names[] = {
        "Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image", "ListItem", "List",
        "Menu", "MenuBar", "MenuItem", "ProgressBar", "RadioButton", "ScrollBar", "Slider", "Spinner",
        "StatusBar", "Tab", "TabItem", "Text", "ToolBar", "ToolTip", "Tree", "TreeItem", "Custom", "Group",
        "Thumb", "DataGrid", "DataItem", "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem",
        "Table", "TitleBar", "Separator", "SemanticZoom", "AppBar",
    };
    const int index = int(id) - UIA_ButtonControlTypeId;
    return index >= 0 && index < int(sizeof names / sizeof *names) ? names[index] : nullptr;
}

// A property through GetCurrentPropertyValueEx, as Wine answers it.
std::string flag(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT v;
    VariantInit(&v);
    std::string out = "?";
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(id, FALSE, &v)) && v.vt == VT_BOOL)
        out = v.boolVal == VARIANT_FALSE ? "0" : "1";
    VariantClear(&v);
    return out;
}

std::string text(IUIAutomationElement *element, PROPERTYID id)
{
    VARIANT v;
    VariantInit(&v);
    std::string out;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(id, FALSE, &v)) && v.vt == VT_BSTR) {
        out = bstr(v.bstrVal);
        v.vt = VT_EMPTY; // freed above
    }
    VariantClear(&v);
    return out;
}

struct Walk {
    IUIAutomationTreeWalker *walker = nullptr;
    POINT origin{};
    std::string lines;
    int elements = 0;

    void line(IUIAutomationElement *element, int depth)
    {
        BSTR name = nullptr;
        CONTROLTYPEID type = 0;
        RECT r{};
        element->get_CurrentName(&name);
        element->get_CurrentControlType(&type);
        element->get_CurrentBoundingRectangle(&r);
        const char *known = typeName(type);
        lines += std::to_string(depth) + '\t' + (known ? known : std::to_string(type)) + '\t'
                 + flag(element, UIA_IsKeyboardFocusablePropertyId) + '\t'
                 + flag(element, UIA_HasKeyboardFocusPropertyId) + '\t' + flag(element, UIA_IsEnabledPropertyId)
                 + '\t' + std::to_string(r.left - origin.x) + '\t' + std::to_string(r.top - origin.y) + '\t'
                 + std::to_string(r.right - r.left) + '\t' + std::to_string(r.bottom - r.top) + '\t'
                 + text(element, UIA_AutomationIdPropertyId) + '\t' + text(element, UIA_ClassNamePropertyId) + '\t'
                 + bstr(name) + '\t' + text(element, UIA_HelpTextPropertyId) + '\t'
                 + text(element, UIA_FullDescriptionPropertyId) + '\n';
        ++elements;
    }

    void below(IUIAutomationElement *element, int depth)
    {
        line(element, depth);
        IUIAutomationElement *child = nullptr;
        walker->GetFirstChildElement(element, &child);
        while (child) {
            below(child, depth + 1);
            IUIAutomationElement *next = nullptr;
            walker->GetNextSiblingElement(child, &next);
            child->Release();
            child = next;
        }
    }
};

int fail(const std::string &why)
{
    std::fprintf(stderr, "kestrune_uiatree: %s\n", why.c_str());
    std::fflush(stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kestrune_uiatree CAPTION OUT-FILE [SECONDS]\n");
        return 2;
    }
    const int seconds = argc == 4 ? std::atoi(argv[3]) : 20;
    const std::string caption = argv[1];
    // A walk that does not end is ended, with its reason.
    std::atomic<bool> done{false};
    std::thread([&done, seconds, caption] {
        for (int tenth = 0; tenth < seconds * 10 * 2; ++tenth) {
            Sleep(100);
            if (done)
                return;
        }
        std::fprintf(stderr, "kestrune_uiatree: no tree of \"%s\" within %d s\n", caption.c_str(), seconds * 2);
        std::fflush(stderr);
        ExitProcess(1);
    }).detach();

    // Device pixels, as the program, which is DPI aware, reports them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::wstring wide(size_t(MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, wide.data(), int(wide.size()));
    HWND window = nullptr;
    for (int tenth = 0; tenth < seconds * 10; ++tenth) {
        window = FindWindowW(nullptr, wide.c_str());
        if (window && IsWindowVisible(window))
            break;
        window = nullptr;
        Sleep(100);
    }
    if (!window)
        return fail("no visible window \"" + caption + "\" within " + std::to_string(seconds) + " s");

    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return fail("CoInitializeEx failed");
    IUIAutomation *uia = nullptr;
    HRESULT hr = CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUIAutomation),
                                  reinterpret_cast<void **>(&uia));
    if (FAILED(hr))
        return fail("CoCreateInstance(CLSID_CUIAutomation) failed: " + std::to_string(unsigned(hr)));
    IUIAutomationElement *root = nullptr;
    if (FAILED(uia->ElementFromHandle(window, &root)) || !root)
        return fail("ElementFromHandle gave no element for \"" + caption + "\"");
    IUIAutomationCondition *all = nullptr;
    Walk walk;
    if (FAILED(uia->CreateTrueCondition(&all)) || FAILED(uia->CreateTreeWalker(all, &walk.walker)))
        return fail("CreateTreeWalker(TrueCondition) failed");
    ClientToScreen(window, &walk.origin);
    walk.below(root, 0);
    done = true;

    const std::string head = "# window \"" + field(caption) + "\" at " + std::to_string(GetDpiForWindow(window))
                             + " dpi, " + std::to_string(walk.elements) + " elements\n"
                             + "# depth\ttype\tfocusable\tfocused\tenabled\tleft\ttop\twidth\theight\t"
                               "automation-id\tclass\tname\thelp-text\tdescription\n";
    FILE *out = std::fopen(argv[2], "wb");
    const std::string all_ = head + walk.lines;
    if (!out || std::fwrite(all_.data(), 1, all_.size(), out) != all_.size() || std::fclose(out) != 0)
        return fail(std::string("cannot write ") + argv[2]);
    walk.walker->Release();
    all->Release();
    root->Release();
    uia->Release();
    CoUninitialize();
    return 0;
}
