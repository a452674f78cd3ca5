// The six window operations of the conversion command, on the native window's controls.
#include "win32_window_operations.h"

namespace {

// Only BST_CHECKED answers true, so any other state reads as unchecked.
bool IsChecked(HWND checkBox) { return SendMessageA(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

Win32WindowOperations::Win32WindowOperations(OpenDialog& openDialog, HWND owner, HWND checkBox1, HWND checkBox2,
                                             HWND memo1)
    : openDialog_(openDialog), owner_(owner), checkBox1_(checkBox1), checkBox2_(checkBox2), memo1_(memo1) {}

void Win32WindowOperations::SetOpenDialogFileName(const std::string& fileName) { openDialog_.SetFileName(fileName); }

bool Win32WindowOperations::ExecuteOpenDialog(std::string& chosenPath) {
    // A cancel or a failed showing returns false before `chosenPath` is touched, so the caller's
    // string keeps its old value.
    if (!openDialog_.Execute(owner_)) return false;
    chosenPath = openDialog_.FileName();
    return true;
}

bool Win32WindowOperations::IsCheckBox1Checked() { return IsChecked(checkBox1_); }

bool Win32WindowOperations::IsCheckBox2Checked() { return IsChecked(checkBox2_); }

std::string Win32WindowOperations::Memo1Text() {
    // The buffer holds the reported length plus the terminating zero, then shrinks to the count
    // GetWindowTextA copied; for "ab" the buffer is 3 bytes and the result is 2 characters.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(memo1_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(memo1_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Win32WindowOperations::SetMemo1Text(const std::string& text) { SetWindowTextA(memo1_, text.c_str()); }
