# Writes the stored values of the main window's form description (main_form.ui) as a C++ header, so
# that the native window shows the values the Qt window reads from the same file.
# Usage: cmake -DFORM=main_form.ui -DOUTPUT=form_values.h -P form_values.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${FORM}" form)

function(fail what)
  message(FATAL_ERROR "form_values.cmake: ${FORM}: ${what}")
endfunction()

# The text between `open` and the first `close` after it, searched from the start of `text`.
function(between text open close out)
  string(FIND "${text}" "${open}" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${open}" open_length)
  math(EXPR start "${start} + ${open_length}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "${close}" end)
  if(end EQUAL -1)
    fail("'${open}' is not closed by '${close}'")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The body of property `name` in `block`; empty when the block does not set it.
function(property block name out)
  between("${block}" "<property name=\"${name}\"" "</property>" body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

# The number in <tag>...</tag> of `body`.
function(number body tag out)
  if(NOT body MATCHES "<${tag}>(-?[0-9]+)</${tag}>")
    fail("no <${tag}> number where one is needed")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# A C++ string literal of the XML text in <string>...</string> of `body` ("" for an empty string).
function(string_literal body out)
  if(body MATCHES "<string[^>]*/>")
    set(text "")
  elseif(body MATCHES "<string[^>]*>([^<]*)</string>")
    set(text "${CMAKE_MATCH_1}")
  else()
    fail("no <string> where one is needed")
  endif()
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(bool_value body fallback out)
  if(body MATCHES "<bool>(true|false)</bool>")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} ${fallback} PARENT_SCOPE)
  endif()
endfunction()

function(bounds block out)
  property("${block}" geometry rect)
  if(rect STREQUAL "")
    fail("a control without geometry")
  endif()
  number("${rect}" x x)
  number("${rect}" y y)
  number("${rect}" width width)
  number("${rect}" height height)
  set(${out} "{${x}, ${y}, ${width}, ${height}}" PARENT_SCOPE)
endfunction()

# The description of the control `name`: from its opening tag to its closing one (controls hold none).
function(control_block name out_class out_block)
  if(NOT form MATCHES "<widget class=\"([A-Za-z]+)\" name=\"${name}\">")
    fail("no control named ${name}")
  endif()
  set(${out_class} ${CMAKE_MATCH_1} PARENT_SCOPE)
  between("${form}" "name=\"${name}\">" "</widget>" block)
  set(${out_block} "${block}" PARENT_SCOPE)
endfunction()

# The window: everything of the top-level widget before its first control.
string(FIND "${form}" "<widget class=\"QWidget\" name=\"MainForm\">" window_start)
if(window_start EQUAL -1)
  fail("no top-level MainForm")
endif()
string(SUBSTRING "${form}" ${window_start} -1 window)
string(SUBSTRING "${window}" 1 -1 after_open)
string(FIND "${after_open}" "<widget " first_control)
string(SUBSTRING "${after_open}" 0 ${first_control} window)

property("${window}" geometry rect)
number("${rect}" width frame_width)
number("${rect}" height frame_height)
property("${window}" framePosition point)
number("${point}" x frame_left)
number("${point}" y frame_top)
property("${window}" windowTitle title)
string_literal("${title}" title)
property("${window}" font font)
if(NOT font MATCHES "<family>([^<]*)</family>")
  fail("no font family")
endif()
set(font_family "\"${CMAKE_MATCH_1}\"")
foreach(style bold italic underline strikeout)
  if(font MATCHES "<${style}>true</${style}>")
    set(font_${style} true)
  else()
    set(font_${style} false)
  endif()
endforeach()
property("${window}" fontPixelSize size)
number("${size}" number font_pixel_size)

# The controls in their tab order, which is also the order in which they are created.
between("${form}" "<tabstops>" "</tabstops>" tabstops)
string(REGEX MATCHALL "<tabstop>[A-Za-z0-9_]+</tabstop>" tabstops "${tabstops}")
set(controls "")
foreach(tabstop IN LISTS tabstops)
  string(REGEX REPLACE "</?tabstop>" "" name "${tabstop}")
  control_block(${name} class block)
  bounds("${block}" rect)
  set(checked false)
  set(colour "kNoColour")
  set(read_only false)
  if(class STREQUAL "QPushButton")
    set(kind PushButton)
    property("${block}" text text)
  elseif(class STREQUAL "QCheckBox")
    set(kind CheckBox)
    property("${block}" text text)
    property("${block}" checked checked_body)
    bool_value("${checked_body}" false checked)
  elseif(class STREQUAL "QPlainTextEdit")
    set(kind MultiLineText)
    property("${block}" plainText text)
    property("${block}" readOnly read_only_body)
    bool_value("${read_only_body}" false read_only)
    between("${block}" "<colorrole role=\"Base\">" "</colorrole>" base)
    if(NOT base STREQUAL "")
      number("${base}" red red)
      number("${base}" green green)
      number("${base}" blue blue)
      set(colour "{${red}, ${green}, ${blue}}")
    endif()
  else()
    fail("${name} is a ${class}, which the native window does not show")
  endif()
  string_literal("${text}" text)
  string(APPEND controls
         "    {\"${name}\", ControlKind::${kind}, ${rect}, ${text}, ${checked}, ${read_only}, ${colour}},\n")
endforeach()

# A control left out of the tab order would be left out of the window.
string(REGEX MATCHALL "<widget class=\"Q(PushButton|CheckBox|PlainTextEdit)\"" shown_controls "${form}")
list(LENGTH shown_controls shown_count)
list(LENGTH tabstops tabstop_count)
if(NOT shown_count EQUAL tabstop_count)
  fail("${shown_count} controls, of which ${tabstop_count} are in the tab order")
endif()

# The file-open dialog.
control_block(OpenDialog dialog_class dialog)
if(NOT dialog_class STREQUAL "QFileDialog")
  fail("OpenDialog is no file dialog")
endif()
property("${dialog}" filter filter)
string_literal("${filter}" filter)
property("${dialog}" filterIndex filter_index)
number("${filter_index}" number filter_index)
property("${dialog}" fileName file_name)
string_literal("${file_name}" file_name)
property("${dialog}" readOnlyChecked read_only_checked)
bool_value("${read_only_checked}" false read_only_checked)

file(CONFIGURE OUTPUT "${OUTPUT}.new" @ONLY CONTENT "// Written at build time by form_values.cmake from main_form.ui, the description the Qt window is
// built from: the main window's stored values for the native window. Edit main_form.ui, not this.
#pragma once

#include \"stored_form.h\"

namespace stored_form {

inline constexpr char kTitle[] = @title@;
inline constexpr Bounds kOuterFrame{@frame_left@, @frame_top@, @frame_width@, @frame_height@};
inline constexpr FontValues kFont{@font_family@, @font_pixel_size@, @font_bold@, @font_italic@, @font_underline@, @font_strikeout@};

// In tab order, which is the order of creation.
inline constexpr StoredControl kControls[] = {
@controls@};

inline constexpr DialogValues kOpenDialog{@filter@, @filter_index@, @file_name@, @read_only_checked@};

}  // namespace stored_form
")
# Untouched when nothing changed, so that an edit of the form elsewhere rebuilds nothing here.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
