# Sourced by the real-window tests: what a person does on the form the same way in both windows. Needs
# `window` (the form's client area), `fail`, `wait_for` and `dialog_shows` (the caller's reading of the
# file dialog) from the caller, and `work` with the pictures in "$work/pictures"; `open_dialog` leaves
# the dialog's window in `dialog`.

# Places within the window's client area: "Convert BMP" stands at 8, 16 and is 83 x 25.
click() { xdotool mousemove --sync --window "$window" "$1" "$2" click 1; }
convert_button() { click 49 28; }
dialog_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }

# Opens the dialog with "Convert BMP", waits for it to take the keyboard and checks what it shows.
open_dialog() {
  convert_button
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1) ||
    fail "the file dialog did not open"
  wait_for 20 dialog_active || fail "the file dialog did not become active"
  dialog_shows "$1"
}

# Waits for the output $1 among the pictures to hold the bytes of the expected file $2.
output_holds() {
  wait_for 20 cmp -s "$work/pictures/$1" "$work/$2" ||
    fail "$1 differs from $2: $(od -An -tu1 "$work/pictures/$1" 2>&1)"
}
