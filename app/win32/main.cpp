// Start-up: shows MainForm and delivers its events until it is closed.
#include <windows.h>

#include <commctrl.h>

#include "main_form.h"

// The command line, the previous instance and the way of showing asked for are not used: every start
// shows the window exactly as stored.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    TMainForm MainForm(instance);
    if (!MainForm.Handle()) return 1;
    ShowWindow(MainForm.Handle(), SW_SHOWDEFAULT);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Tab, Shift+Tab and the space bar move between and press the controls as in a dialog.
        if (IsDialogMessageA(MainForm.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
