// Showing the system's file-open dialog with the form's stored settings.
#include "open_dialog.h"

#include <commdlg.h>

#include <vector>

namespace {

// Room for the longest path the system names, with each character taking up to three bytes of UTF-8:
// a path that would not fit makes the dialog fail as if cancelled.
constexpr std::size_t kPathRoom = 3 * 32768;

// Places the dialog once it has its final size, before it is first drawn. The hook runs on a child
// dialog that the system adds inside its own, which is the child's parent.
UINT_PTR CALLBACK PlaceDialog(HWND child, UINT message, WPARAM, LPARAM parameter) {
    if (message != WM_NOTIFY || reinterpret_cast<const OFNOTIFYA*>(parameter)->hdr.code != CDN_INITDONE) return 0;
    const HWND dialog = GetParent(child);
    RECT frame;
    if (!GetWindowRect(dialog, &frame)) return 0;
    const POINT at = DialogPosition({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                    {frame.right - frame.left, frame.bottom - frame.top});
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

}  // namespace

std::string FilterList(const std::string& filterText) {
    std::string list = filterText;
    for (char& c : list) {
        if (c == '|') c = '\0';
    }
    list.push_back('\0');
    list.push_back('\0');
    return list;
}

POINT DialogPosition(SIZE screen, SIZE outer) { return {(screen.cx - outer.cx) / 2, (screen.cy - outer.cy) / 3}; }

OpenDialog::OpenDialog(const stored_form::DialogValues& stored)
    : filter_(FilterList(stored.filter)),
      filterIndex_(stored.filterIndex),
      fileName_(stored.fileName),
      readOnlyChecked_(stored.readOnlyChecked) {}

bool OpenDialog::Execute(HWND owner) {
    std::vector<char> path(kPathRoom, '\0');
    fileName_.copy(path.data(), path.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex_ + 1);
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // No option of the form's is set: a typed name is taken whether or not it exists, the dialog shows
    // its read-only box, takes one file and leaves the working directory where the choice moved it.
    // The hook only places the dialog.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | (readOnlyChecked_ ? OFN_READONLY : 0);
    dialog.lpfnHook = PlaceDialog;
    if (!GetOpenFileNameA(&dialog)) return false;

    fileName_ = path.data();
    if (dialog.nFilterIndex > 0) filterIndex_ = static_cast<int>(dialog.nFilterIndex) - 1;
    readOnlyChecked_ = (dialog.Flags & OFN_READONLY) != 0;
    // The system's dialog moves the working directory itself; set it all the same, since the output is
    // created there by bare name and nothing else would catch a dialog that left it behind.
    if (dialog.nFileOffset > 0) SetCurrentDirectoryA(fileName_.substr(0, dialog.nFileOffset).c_str());
    return true;
}
