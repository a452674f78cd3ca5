// The kinds of stored value the main window's description holds, as the native window reads them from
// the header form_values.cmake writes (main_form_values.h).
#pragma once

namespace stored_form {

// Pixels at 96 pixels per inch: left and top within the parent (the screen, for the window), and the
// outer size, frame included.
struct Bounds {
    int left, top, width, height;
};

struct Colour {
    int red, green, blue;
};
// For a control whose description leaves its background to the system.
inline constexpr Colour kNoColour{-1, -1, -1};

struct FontValues {
    const char* face;
    int pixelHeight;  // the character height, leading not counted
    bool bold, italic, underline, strikeOut;
};

enum class ControlKind { PushButton, CheckBox, MultiLineText };

struct StoredControl {
    const char* name;
    ControlKind kind;
    Bounds bounds;
    const char* text;  // caption, or the text box's starting text
    bool checked;      // check boxes
    bool readOnly;     // text boxes
    Colour background;
};

struct DialogValues {
    const char* filter;  // descriptions and patterns alternating, separated by '|'
    int filterIndex;     // the file type selected at the first showing, counted from 0
    const char* fileName;
    bool readOnlyChecked;
};

}  // namespace stored_form
