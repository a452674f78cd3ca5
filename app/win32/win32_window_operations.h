// The conversion command's view of the native main window: its six operations carried out on the
// window's controls. Holds no state of its own, so one can be made for each press.
#pragma once

#include <windows.h>

#include <string>

#include "open_dialog.h"
#include "window_command/window_operations.h"

class Win32WindowOperations final : public WindowOperations {
public:
    // `owner` is the main window, which the dialog keeps from taking input while it is open.
    Win32WindowOperations(OpenDialog& openDialog, HWND owner, HWND checkBox1, HWND checkBox2, HWND memo1);

    void SetOpenDialogFileName(const std::string& fileName) override;
    // The chosen path comes in UTF-8: the manifest makes it the code page of the program's ANSI calls,
    // so the dialog answers names in any script, as the conversion opens them.
    bool ExecuteOpenDialog(std::string& chosenPath) override;
    bool IsCheckBox1Checked() override;
    bool IsCheckBox2Checked() override;
    // The system's text box keeps lines apart by "\r\n" itself, so the text passes unchanged.
    std::string Memo1Text() override;
    void SetMemo1Text(const std::string& text) override;

private:
    OpenDialog& openDialog_;
    HWND owner_;
    HWND checkBox1_;
    HWND checkBox2_;
    HWND memo1_;
};
