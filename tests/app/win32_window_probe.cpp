// Test helper, run under the same Wine server as the native window: reads what the window and its
// file dialog show, as the system's own messages answer it for any program.
// Usage: win32_window_probe frame            prints the main window's outer frame: "LEFT TOP WIDTH HEIGHT"
//        win32_window_probe results NAME     compares the results box, line by line, with what the
//                                            Linux window shows after converting the white pixel to NAME
//        win32_window_probe results          checks that the results box is empty, as a cancel leaves it
//        win32_window_probe memo             prints the results box's text, each line break as "|"
//        win32_window_probe focus            prints the class and text of the control that has the focus
//        win32_window_probe resources EXE    prints the icon, the version and the settings of the
//                                            manifest that EXE carries: "MAINICON WIDTHxHEIGHT COLOURS
//                                            colours BITS bits, version V, dpiAware A, dpiAwareness D,
//                                            activeCodePage C"
//        win32_window_probe dialog           prints "FILE_TYPE|EVERY,FILE_TYPE|ticked|NAME|PLACE" (or
//                                            "unticked"); PLACE is "placed" where the dialog stands
//                                            centred across the screen, a third of the free height down
// Each waits up to 20 seconds for its window; exit code 1 on a difference or a window not found.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "white_pixel.h"

namespace {

// Control numbers of the system's file dialog: file type list, file name (a list with a field, or a
// plain field), read-only box.
constexpr int kFileTypeList = 0x470;
constexpr int kFileNameList = 0x47c;
constexpr int kFileNameField = 0x480;
constexpr int kReadOnlyBox = 0x410;

HWND WaitForWindow(const char* windowClass, const char* title) {
    for (int tries = 0; tries < 200; ++tries) {
        if (const HWND window = FindWindowA(windowClass, title)) return window;
        Sleep(100);
    }
    std::fprintf(stderr, "win32_window_probe: no window \"%s\" of class %s\n", title, windowClass);
    return nullptr;
}

std::string TextOf(HWND window) {
    std::string text(static_cast<std::size_t>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    const LRESULT length =
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

int Frame() {
    const HWND window = WaitForWindow("TMainForm", "Vandrel");
    RECT frame;
    if (!window || !GetWindowRect(window, &frame)) return 1;
    std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    return 0;
}

// `expected` empty: no text at all.
int Results(const std::vector<std::string>& expected) {
    const HWND window = WaitForWindow("TMainForm", "Vandrel");
    const HWND memo = window ? FindWindowExA(window, nullptr, "Edit", nullptr) : nullptr;
    if (!memo) return 1;
    const std::string text = TextOf(memo);
    const std::vector<std::string> shown = text.empty() ? std::vector<std::string>{} : Lines(text);
    if (shown == expected) return 0;
    std::fprintf(stderr, "win32_window_probe: the results box shows %zu lines:\n", shown.size());
    for (const std::string& line : shown) std::fprintf(stderr, "  '%s'\n", line.c_str());
    std::fprintf(stderr, "where the Linux window shows %zu:\n", expected.size());
    for (const std::string& line : expected) std::fprintf(stderr, "  '%s'\n", line.c_str());
    return 1;
}

// Asked in the system's own characters: Wine carries a list item's ANSI text between processes as
// if it were wide, cut at its first character.
int Memo() {
    const HWND window = WaitForWindow("TMainForm", "Vandrel");
    const HWND memo = window ? FindWindowExA(window, nullptr, "Edit", nullptr) : nullptr;
    if (!memo) return 1;
    std::string shown;
    for (const std::string& line : Lines(TextOf(memo))) shown += (shown.empty() ? "" : "|") + line;
    std::printf("%s\n", shown.c_str());
    return 0;
}

// The focus belongs to the window's thread, which is asked for it.
int Focus() {
    const HWND window = WaitForWindow("TMainForm", "Vandrel");
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!window || !GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread)) return 1;
    char windowClass[64] = "";
    if (thread.hwndFocus) GetClassNameA(thread.hwndFocus, windowClass, sizeof windowClass);
    std::printf("%s %s\n", windowClass, thread.hwndFocus ? TextOf(thread.hwndFocus).c_str() : "(none)");
    return 0;
}

// The icon group's header and its entries, as an executable stores them.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// The text of the first element `name` of a manifest; "(none)" where it has none.
std::string Setting(const std::string& manifest, const std::string& name) {
    const std::size_t open = manifest.find("<" + name + " ");
    const std::size_t start = open == std::string::npos ? open : manifest.find('>', open);
    const std::size_t end = start == std::string::npos ? start : manifest.find("</" + name + ">", start);
    return end == std::string::npos ? "(none)" : manifest.substr(start + 1, end - start - 1);
}

int Resources(const char* program) {
    const HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const HRSRC found = module ? FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14)) : nullptr;  // RT_GROUP_ICON
    const auto* group = found ? static_cast<const IconGroup*>(LockResource(LoadResource(module, found))) : nullptr;
    if (!group || group->count != 1) {
        std::fprintf(stderr, "win32_window_probe: %s carries no icon MAINICON of one image\n", program);
        return 1;
    }
    const IconGroupEntry& icon = group->entries[0];
    std::string version;
    std::vector<char> information(GetFileVersionInfoSizeA(program, nullptr));
    void* productVersion = nullptr;
    UINT length = 0;
    if (!information.empty() &&
        GetFileVersionInfoA(program, 0, static_cast<DWORD>(information.size()), information.data()) &&
        VerQueryValueA(information.data(), "\\StringFileInfo\\040904B0\\ProductVersion", &productVersion, &length)) {
        version.assign(static_cast<const char*>(productVersion), length > 0 ? length - 1 : 0);
    }
    const HRSRC manifestFound = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    const auto* manifestText =
        manifestFound ? static_cast<const char*>(LockResource(LoadResource(module, manifestFound))) : nullptr;
    const std::string manifest =
        manifestText ? std::string(manifestText, SizeofResource(module, manifestFound)) : std::string();
    std::printf("MAINICON %dx%d %d colours %d bits, version %s, dpiAware %s, dpiAwareness %s, activeCodePage %s\n",
                icon.width, icon.height, icon.colours, icon.bitsPerPixel, version.empty() ? "(none)" : version.c_str(),
                Setting(manifest, "dpiAware").c_str(), Setting(manifest, "dpiAwareness").c_str(),
                Setting(manifest, "activeCodePage").c_str());
    return 0;
}

std::string ListItem(HWND list, WPARAM index) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    const LRESULT length = SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
    item.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::string text(item.size() * 3, '\0');
    text.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, item.data(), static_cast<int>(item.size()),
                                                     text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
    return text;
}

int Dialog() {
    const HWND dialog = WaitForWindow("#32770", "Open");
    if (!dialog) return 1;
    const HWND types = GetDlgItem(dialog, kFileTypeList);
    HWND name = GetDlgItem(dialog, kFileNameList);
    if (!name) name = GetDlgItem(dialog, kFileNameField);
    const HWND readOnly = GetDlgItem(dialog, kReadOnlyBox);
    if (!types || !name || !readOnly) {
        std::fprintf(stderr, "win32_window_probe: the dialog lacks its file type list, name or read-only box\n");
        return 1;
    }
    const LRESULT selected = SendMessageA(types, CB_GETCURSEL, 0, 0);
    std::string every;
    for (LRESULT i = 0; i < SendMessageA(types, CB_GETCOUNT, 0, 0); ++i) {
        if (i > 0) every += ',';
        every += ListItem(types, static_cast<WPARAM>(i));
    }
    const bool ticked = SendMessageA(readOnly, BM_GETCHECK, 0, 0) == BST_CHECKED;

    RECT frame;
    GetWindowRect(dialog, &frame);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    const long left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 3;
    const std::string place = frame.left == left && frame.top == top
                                  ? "placed"
                                  : "at " + std::to_string(frame.left) + "," + std::to_string(frame.top) +
                                        " instead of " + std::to_string(left) + "," + std::to_string(top);
    std::printf("%s|%s|%s|%s|%s\n", selected >= 0 ? ListItem(types, static_cast<WPARAM>(selected)).c_str() : "",
                every.c_str(), ticked ? "ticked" : "unticked", TextOf(name).c_str(), place.c_str());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "frame") == 0) return Frame();
    if (argc == 3 && std::strcmp(argv[1], "results") == 0) return Results(WhitePixelResultLines(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "results") == 0) return Results({});
    if (argc == 2 && std::strcmp(argv[1], "memo") == 0) return Memo();
    if (argc == 2 && std::strcmp(argv[1], "focus") == 0) return Focus();
    if (argc == 3 && std::strcmp(argv[1], "resources") == 0) return Resources(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "dialog") == 0) return Dialog();
    std::fputs("usage: win32_window_probe frame | results [OUTPUT_NAME] | memo | focus | resources EXE | dialog\n",
               stderr);
    return 2;
}
