// The form's file-open dialog on the system's own GetOpenFileNameA: its stored settings, applied afresh
// at every showing, and what a confirmed choice changes.
#pragma once

#include <windows.h>

#include <string>

#include "stored_form.h"

class OpenDialog {
public:
    explicit OpenDialog(const stored_form::DialogValues& stored);

    // The name the file-name field shows when the dialog next opens.
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    // The name last set, or after a confirmed choice the chosen file's full path.
    const std::string& FileName() const { return fileName_; }

    // Shows the dialog modally over `owner`, with the remembered file type and read-only tick and the
    // set name, centred across the screen with its top at a third of the height it leaves free. On a
    // confirmed choice answers true: the file name becomes the chosen file's full path (the file need not
    // exist), the file type and the read-only tick at that moment are kept for the next showing, and the
    // working directory becomes the chosen file's folder. A cancel, or a dialog that could not be shown,
    // answers false and changes none of these.
    bool Execute(HWND owner);

private:
    std::string filter_;  // as the system takes it: each text ends in a zero byte, and one more ends the list
    int filterIndex_;     // counted from 0
    std::string fileName_;
    bool readOnlyChecked_;
};

// Turns filter text such as "bmp|*.bmp|All|*.*" into the system's list of zero-terminated texts, itself
// ended by one more zero byte.
std::string FilterList(const std::string& filterText);

// Where the top left corner of a dialog whose outer size is `outer` goes on a screen of size `screen`:
// centred horizontally, its top at one third of the height the dialog leaves free, in whole pixels.
POINT DialogPosition(SIZE screen, SIZE outer);
