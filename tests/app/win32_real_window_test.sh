#!/usr/bin/env bash
# Drives the native Windows program under Wine as a person would, on a virtual X display with a window
# manager: check the icon, version and manifest it carries; start it with a picture's path as an
# argument (which it ignores); check where its outer frame stands; walk its tab order and type into its
# results box; three times click "Convert BMP" at its stored place, type the picture's path into the
# system's file dialog and press Return, clicking the check boxes between the presses; pick a picture
# named in Cyrillic from the dialog's list; check each output's bytes and the results box against what
# the Linux window shows, line for line; close the window and check the exit code; start it again at
# 144 pixels per inch, where it is larger by half. What the window and the file dialog show (file
# types, name, read-only box, place) is read by a helper run under the same Wine server: the first
# press picks "All" and ticks the box, which the next showing keeps, while a later press that changes
# them is cancelled and changes nothing.
# Usage: win32_real_window_test.sh VANDREL_EXE PROBE_EXE PREFIX_FOLDER VERSION
# The Wine prefix is PREFIX_FOLDER, made on first use, with Wine's own fonts in it. Exit 77 where Wine,
# its fonts or the display tools are missing.
set -euo pipefail

program=$(realpath "$1")
probe_exe=$(realpath "$2")
# No offer to install the .NET and HTML runtimes into a new prefix.
export WINEPREFIX=$3 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
version=$4
work=$(mktemp -d)
pids=()

skip() {
  echo "win32_real_window_test: skipped: $*"
  exit 77
}

fail() {
  echo "win32_real_window_test: $*" >&2
  exit 1
}

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || skip "wine64 is not installed"
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
fonts=/usr/share/wine/fonts
compgen -G "$fonts/*.fon" >/dev/null || skip "Wine's fonts are not installed in $fonts (Debian: fonts-wine)"

cleanup() {
  local pid
  # The prefix's server and its desktop belong to this display, which goes with the test.
  "$wineserver" -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$(realpath "$0")")/virtual_desktop.sh"
source "$(dirname "$(realpath "$0")")/form_press.sh"
start_virtual_display
start_window_manager

# A server of its own for this display: one left from an earlier run would still know the old one.
"$wineserver" -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || fail "the Wine prefix was not made: $(cat "$work/wineboot.log")"
fi
# "MS Sans Serif" and the dialog's fonts are Wine's own, which a new prefix does not hold.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -u "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
# The screen's resolution, which the window's size follows: 96 pixels per inch, as the stored values.
screen_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "the screen's resolution could not be set to $1 pixels per inch"
}
screen_dpi 96

# Wine's console ends lines with CR LF.
probe() { "$wine" "$probe_exe" "$@" | tr -d '\r'; }

# The program carries its icon, one image of 32 x 32 in 16 colours, its version, and a manifest that
# asks for per-monitor DPI scaling (which Wine does not tell apart) and UTF-8 in its ANSI calls.
resources=$(probe resources "Z:${program//\//\\}") || fail "the program's resources were not read"
expected="MAINICON 32x32 16 colours 4 bits, version $version, dpiAware true/pm, dpiAwareness PerMonitorV2, PerMonitor,"
expected+=" activeCodePage UTF-8"
[ "$resources" = "$expected" ] || fail "the program carries '$resources', not '$expected'"

make_white_picture
# As the dialog names it: Wine shows the Linux file system as drive Z.
typed_path="Z:${input//\//\\}"

(cd "$work/start" && exec "$wine" "$program" "$input") >"$work/vandrel.log" 2>&1 &
app=$!
pids+=("$app")

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vandrel$' | head -n 1) ||
  fail "the window did not appear: $(cat "$work/vandrel.log")"
[ -n "$window" ] || fail "the window did not appear"
frame=$(probe frame) || fail "the window was not found by its class and title"
[ "$frame" = "789 134 241 188" ] || fail "the outer frame is at '$frame', not at 789, 134 of 241 x 188"
# The argument named a picture, yet nothing was converted.
[ "$(ls "$work/pictures")" = white.bmp ] || fail "files appeared without a press: $(ls "$work/pictures")"
[ -z "$(ls "$work/start")" ] || fail "files appeared without a press: $(ls "$work/start")"

# Places within the window's client area, which is the X window Wine shows: "Create .h file" at 8, 128
# and "Add H+W" at 112, 128 are 97 x 17 ("Convert BMP" in form_press.sh).
create_h_box() { click 20 136; }
add_size_box() { click 124 136; }

dialog_shown() { xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; }
dialog_gone() { ! dialog_shown; }

# What the open dialog shows: "FILE_TYPE|EVERY,FILE_TYPE|ticked|NAME|placed" or "...|unticked|...".
dialog_shows() {
  local shown
  shown=$(probe dialog) || fail "the file dialog's controls were not found"
  [ "$shown" = "$1" ] || fail "the file dialog shows '$shown', not '$1'"
}

# One press of "Convert BMP" as a person makes it once the dialog shows $1: with "pick", choose the
# last file type and tick the read-only box by their keys first; then type the picture's path over
# the selected name and press Return.
convert_by_typed_path() {
  open_dialog "$1"
  if [ "${2:-}" = pick ]; then
    xdotool key alt+t End alt+r
    dialog_shows "All|bmp,All|ticked|Untitled|placed"
  fi
  xdotool key alt+n  # the file-name field, its text selected
  xdotool type --delay 5 "$typed_path"
  xdotool key Return
  wait_for 20 dialog_gone || fail "the file dialog is still on the screen after Return"
}

# Waits for an output to hold the expected bytes, then reads the results box.
expect_output() {
  output_holds "$1" "$2"
  probe results "$1" || fail "the results box differs from the Linux window's after writing $1"
}

# The keyboard: Tab moves from "Convert BMP" through the results box and both check boxes back to
# it; nothing typed changes the results box; Return on the button opens the dialog, and Escape there
# cancels the press, which leaves the results box empty.
focus_on() {
  local shown
  shown=$(probe focus) || fail "the window's focus was not found"
  [ "$shown" = "$1" ] || fail "the focus is on '$shown', not on '$1'"
}
memo_shows() {
  local shown
  shown=$(probe memo) || fail "the results box was not found"
  [ "$shown" = "$1" ] || fail "the results box shows '$shown', not '$1'"
}
memo_shows "Results:"
focus_on "Button Convert BMP"
for next in "Edit Results:" "Button Create .h file" "Button Add H+W" "Button Convert BMP"; do
  xdotool key Tab
  focus_on "$next"
done
xdotool key Tab
xdotool type --delay 5 typed
xdotool key Return ctrl+a Delete BackSpace ctrl+v ctrl+x
memo_shows "Results:"
xdotool key shift+Tab
focus_on "Button Convert BMP"
xdotool key Return
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1) || fail "Return did not press the button"
wait_for 20 dialog_active || fail "the file dialog did not become active"
xdotool key Escape
wait_for 20 dialog_gone || fail "the file dialog is still on the screen after Escape"
probe results || fail "the results box was not emptied by the cancelled press"

convert_by_typed_path "bmp|bmp,All|unticked|Untitled|placed" pick
expect_output white.bmc sized.bmc

create_h_box
convert_by_typed_path "All|bmp,All|ticked|Untitled|placed"
expect_output white.h array.h

# Back to "bmp" and unticked, then cancelled: the next showing is as the last confirmed choice left it.
open_dialog "All|bmp,All|ticked|Untitled|placed"
xdotool key alt+t Home alt+r
dialog_shows "bmp|bmp,All|unticked|Untitled|placed"
xdotool key Escape
wait_for 20 dialog_gone || fail "the file dialog is still on the screen after Escape"
probe results || fail "the results box was not emptied by the cancelled press"

# The window still answers the mouse: both boxes change, and the third output shows it.
create_h_box
add_size_box
convert_by_typed_path "All|bmp,All|ticked|Untitled|placed"
expect_output white.bmc unsized.bmc
[ -z "$(ls "$work/start")" ] || fail "output landed in the starting folder: $(ls "$work/start")"

# A picture named in Cyrillic, chosen from the dialog's list of its folder (xdotool cannot type the
# name into Wine): the window's ANSI calls carry it in UTF-8, and its output is named after it.
mkdir "$work/named"
cp "$input" "$work/named/белый.bmp"
open_dialog "All|bmp,All|ticked|Untitled|placed"
xdotool key alt+n
xdotool type --delay 5 "Z:${work//\//\\}\\named\\"
xdotool key Return
# From the name field back to the list, and its first name, once the list holds it.
pick_first_listed() {
  xdotool key alt+n shift+Tab Home
  [ "$(probe dialog)" = "All|bmp,All|ticked|белый.bmp|placed" ]
}
wait_for 20 pick_first_listed || fail "the file dialog shows '$(probe dialog)' instead of the Cyrillic name"
xdotool key Return
wait_for 20 dialog_gone || fail "the file dialog is still on the screen after Return"
wait_for 20 cmp -s "$work/named/белый.bmc" "$work/unsized.bmc" ||
  fail "белый.bmc was not written as expected: $(ls "$work/named")"
probe results белый.bmc || fail "the results box differs from the Linux window's after writing белый.bmc"

# Close the window as a desktop does, through the window manager.
wmctrl -i -c "$window"
app_gone() { ! kill -0 "$app" 2>/dev/null; }
wait_for 30 app_gone || fail "the program did not end after its window was closed"
status=0
wait "$app" || status=$?
[ "$status" = 0 ] || fail "exit code $status; output: $(cat "$work/vandrel.log")"
# At 144 pixels per inch the window draws itself half as large again, where it stood.
screen_dpi 144
"$wine" "$program" >"$work/vandrel.log" 2>&1 &
app=$!
pids+=("$app")
timeout 60 xdotool search --sync --onlyvisible --name '^Vandrel$' >/dev/null || fail "the window did not appear at 144 dpi"
frame=$(probe frame) || fail "the window was not found at 144 dpi"
[ "$frame" = "789 134 362 282" ] || fail "at 144 dpi the outer frame is at '$frame', not at 789, 134 of 362 x 282"
screen_dpi 96
echo "win32_real_window_test: passed"
