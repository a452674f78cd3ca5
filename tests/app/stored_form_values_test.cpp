// The main window's stored values as the native window takes them from main_form.ui, written out by
// hand: each must come through the generated header exactly as the Qt window shows it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "main_form_values.h"

namespace {

using stored_form::Bounds;
using stored_form::Colour;
using stored_form::ControlKind;

// Two Bounds are equal only when all four fields match; the controls test compares stored and
// expected rectangles through this.
bool operator==(const Bounds& a, const Bounds& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
// Only the three channels are compared, so the stored_form::kNoColour rows also go through this.
bool operator==(const Colour& a, const Colour& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// One expected control, holding the StoredControl fields that the controls test checks; rows of
// kExpected must follow the order of stored_form::kControls.
struct ExpectedControl {
    std::string name;
    ControlKind kind;
    Bounds bounds;
    std::string text;
    bool checked;
    bool readOnly;
    Colour background;
};

// In tab order, which is the order of creation.
const ExpectedControl kExpected[] = {
    {"Button1", ControlKind::PushButton, {8, 16, 83, 25}, "Convert BMP", false, false, stored_form::kNoColour},
    {"Memo1", ControlKind::MultiLineText, {8, 48, 209, 65}, "Results:", false, true, {0, 255, 255}},
    {"CheckBox1", ControlKind::CheckBox, {8, 128, 97, 17}, "Create .h file", false, false, stored_form::kNoColour},
    {"CheckBox2", ControlKind::CheckBox, {112, 128, 97, 17}, "Add H+W", true, false, stored_form::kNoColour},
};

}  // namespace

TEST(StoredFormValues, window) {
    EXPECT_STREQ(stored_form::kTitle, "Vandrel");
    // The extra parentheses keep the commas inside the braced Bounds from splitting the macro's
    // argument.
    EXPECT_TRUE((stored_form::kOuterFrame == Bounds{789, 134, 241, 188}));
    EXPECT_STREQ(stored_form::kFont.face, "MS Sans Serif");
    EXPECT_EQ(stored_form::kFont.pixelHeight, 11);
    // Any one style flag being set fails the check.
    EXPECT_FALSE(stored_form::kFont.bold || stored_form::kFont.italic || stored_form::kFont.underline ||
                 stored_form::kFont.strikeOut);
}

TEST(StoredFormValues, controls_in_tab_order) {
    // ASSERT stops the test when the counts differ, so the loop below cannot index past the
    // shorter array.
    ASSERT_EQ(std::size(stored_form::kControls), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const stored_form::StoredControl& stored = stored_form::kControls[i];
        const ExpectedControl& expected = kExpected[i];
        // Each failure message names the control being checked.
        SCOPED_TRACE(expected.name);
        // Because the expected side is a std::string, the comparison is by text, not by pointer.
        EXPECT_EQ(stored.name, expected.name);
        EXPECT_EQ(stored.kind, expected.kind);
        EXPECT_TRUE(stored.bounds == expected.bounds);
        EXPECT_EQ(stored.text, expected.text);
        EXPECT_EQ(stored.checked, expected.checked);
        EXPECT_EQ(stored.readOnly, expected.readOnly);
        EXPECT_TRUE(stored.background == expected.background);
    }
}

TEST(StoredFormValues, open_dialog) {
    // The filter holds description and pattern pairs separated by '|': here two pairs.
    EXPECT_STREQ(stored_form::kOpenDialog.filter, "bmp|*.bmp|All|*.*");
    EXPECT_EQ(stored_form::kOpenDialog.filterIndex, 0);
    EXPECT_STREQ(stored_form::kOpenDialog.fileName, "");
    EXPECT_FALSE(stored_form::kOpenDialog.readOnlyChecked);
}
