// The program's one window, MainForm, on the Win32 user interface: the convert button, the results box,
// two option check boxes and the file-open dialog, all built from the stored values of main_form.ui.
#pragma once

#include <windows.h>

#include <array>

#include "main_form_values.h"
#include "open_dialog.h"

// Its window class is "TMainForm". Its controls are created in tab order, each with the name, kind,
// bounds, text and state the description stores; this class only lays them out at the window's
// resolution, colours the results box and wires the click of Button1 to the conversion command.
class TMainForm {
public:
    // Creates the window, hidden, at its stored place and size; Handle() is null if that failed.
    explicit TMainForm(HINSTANCE instance);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return window_; }

private:
    static constexpr std::size_t kControlCount = std::size(stored_form::kControls);

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    // The control of that name, which the stored list is checked to hold.
    HWND Control(const char* name) const;
    // Places the controls and sets their font for `dpi` pixels per inch (stored values are at 96).
    void LayOut(UINT dpi);
    // Runs one conversion: the command reaches the controls through Win32WindowOperations.
    void Button1Click();

    HWND window_ = nullptr;
    std::array<HWND, kControlCount> controls_{};
    HFONT font_ = nullptr;
    HBRUSH memoBackground_ = nullptr;
    HWND focus_ = nullptr;  // the control that had the focus when the window last lost it
    OpenDialog OpenDialog_{stored_form::kOpenDialog};
};
