// Builds MainForm from its stored values and connects the convert button to the conversion command.
#include "main_form.h"

#include <commctrl.h>

#include <string_view>

#include "win32_window_operations.h"
#include "window_command/conversion_command.h"

namespace {

using stored_form::ControlKind;
using stored_form::kControls;

constexpr char kClassName[] = "TMainForm";
constexpr UINT kDesignDpi = 96;
// Kept clear of IDOK and IDCANCEL, which the keyboard handling sends for Return and Escape.
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kMemoSubclass = 1;

// Where the control of that name stands in the stored list; the list's size where none has it.
constexpr std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        if (kControls[i].name == name) return i;
    }
    return std::size(kControls);
}
// The controls the conversion command and the window's wiring reach by name.
static_assert(IndexOf("Button1") < std::size(kControls) && IndexOf("Memo1") < std::size(kControls) &&
              IndexOf("CheckBox1") < std::size(kControls) && IndexOf("CheckBox2") < std::size(kControls));

int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), kDesignDpi); }

// Windows 10 and later tell each window's resolution; earlier ones one for the whole desktop.
UINT DpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (forWindow) return forWindow(window);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

HFONT CreateStoredFont(UINT dpi) {
    const stored_form::FontValues& font = stored_form::kFont;
    return CreateFontA(-Scaled(font.pixelHeight, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                       font.underline, font.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.face);
}

// The results box leaves Tab to the window, so that the keyboard moves on to the next control.
LRESULT CALLBACK PassTabOn(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT answer = DefSubclassProc(box, message, wParam, lParam);
    return message == WM_GETDLGCODE ? answer & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB) : answer;
}

HWND CreateControl(const stored_form::StoredControl& stored, int id, HWND parent, HINSTANCE instance) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    DWORD extendedStyle = 0;
    const char* windowClass = WC_BUTTONA;
    switch (stored.kind) {
    case ControlKind::PushButton: style |= BS_PUSHBUTTON; break;
    case ControlKind::CheckBox: style |= BS_AUTOCHECKBOX; break;
    case ControlKind::MultiLineText:
        // Without horizontal scrolling long lines wrap at the box's right edge; no scroll bars are shown.
        windowClass = WC_EDITA;
        style |= ES_MULTILINE | (stored.readOnly ? ES_READONLY : 0);
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
    }
    const stored_form::Bounds& at = stored.bounds;
    const HWND control =
        CreateWindowExA(extendedStyle, windowClass, stored.text, style, at.left, at.top, at.width, at.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!control) return nullptr;
    if (stored.kind == ControlKind::CheckBox) {
        SendMessageA(control, BM_SETCHECK, stored.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (stored.kind == ControlKind::MultiLineText) SetWindowSubclass(control, PassTabOn, kMemoSubclass, 0);
    return control;
}

ATOM RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXA formClass{};
    formClass.cbSize = sizeof formClass;
    formClass.lpfnWndProc = procedure;
    formClass.hInstance = instance;
    formClass.hIcon = LoadIconA(instance, "MAINICON");
    formClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    formClass.lpszClassName = kClassName;
    return RegisterClassExA(&formClass);
}

}  // namespace

TMainForm::TMainForm(HINSTANCE instance) {
    if (!RegisterFormClass(instance, WindowProcedure)) return;
    const stored_form::Bounds& frame = stored_form::kOuterFrame;
    // Position and size are those of the outer frame, as the window system counts them.
    const HWND window = CreateWindowExA(0, kClassName, stored_form::kTitle, WS_OVERLAPPEDWINDOW, frame.left, frame.top,
                                        frame.width, frame.height, nullptr, nullptr, instance, this);
    if (!window) return;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        controls_[i] = CreateControl(kControls[i], kFirstControlId + static_cast<int>(i), window, instance);
        if (!controls_[i]) {
            DestroyWindow(window);
            return;
        }
    }
    const stored_form::Colour& memo = kControls[IndexOf("Memo1")].background;
    if (memo.red >= 0) memoBackground_ = CreateSolidBrush(RGB(memo.red, memo.green, memo.blue));
    window_ = window;
    const UINT dpi = DpiOf(window_);
    if (dpi != kDesignDpi) {
        SetWindowPos(window_, nullptr, 0, 0, Scaled(frame.width, dpi), Scaled(frame.height, dpi),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayOut(dpi);
}

TMainForm::~TMainForm() {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
    if (memoBackground_) DeleteObject(memoBackground_);
}

HWND TMainForm::Control(const char* name) const { return controls_[IndexOf(name)]; }

void TMainForm::LayOut(UINT dpi) {
    const HFONT font = CreateStoredFont(dpi);
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const stored_form::Bounds& at = kControls[i].bounds;
        SetWindowPos(controls_[i], nullptr, Scaled(at.left, dpi), Scaled(at.top, dpi), Scaled(at.width, dpi),
                     Scaled(at.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (font_) DeleteObject(font_);
    font_ = font;
}

void TMainForm::Button1Click() {
    Win32WindowOperations window(OpenDialog_, window_, Control("CheckBox1"), Control("CheckBox2"), Control("Memo1"));
    RunConversionCommand(window);
}

LRESULT CALLBACK TMainForm::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Until creation has finished, and after the window is gone, the system's defaults serve.
    if (!form || form->window_ != window) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return form->Receive(message, wParam, lParam);
}

LRESULT TMainForm::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        // Return reaches the window as IDOK from the keyboard handling; like the space bar, it presses
        // the button that has the focus.
        const bool returnOnButton = LOWORD(wParam) == IDOK && GetFocus() == Control("Button1");
        if ((reinterpret_cast<HWND>(lParam) == Control("Button1") && HIWORD(wParam) == BN_CLICKED) || returnOnButton) {
            Button1Click();
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:  // a read-only text box asks as a static text does
    case WM_CTLCOLOREDIT:
        if (reinterpret_cast<HWND>(lParam) == Control("Memo1") && memoBackground_) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            LOGBRUSH colour;
            GetObjectA(memoBackground_, sizeof colour, &colour);
            SetBkColor(dc, colour.lbColor);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(memoBackground_);
        }
        break;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        LayOut(HIWORD(wParam));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) focus_ = focus;
        }
        break;
    case WM_SETFOCUS:
        // As a dialog does: back to the control that had the focus, at first the first in tab order.
        SetFocus(focus_ ? focus_ : controls_[0]);
        return 0;
    case WM_DESTROY:
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}
