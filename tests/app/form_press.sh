# Sourced by the real-window tests: a press of the form the same way in both windows, the white picture
# it presses on and the bytes each press must write. Needs `window` (the form's client area), `fail`,
# `wait_for` and `dialog_shows` (the caller's reading of the file dialog) from the caller, and `work`;
# `open_dialog` leaves the dialog's window in `dialog`.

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

# In "$work/pictures": a 1 x 1 picture of 24 bits per pixel whose pixel is white (as $input); in
# "$work": what each press must write from it, the raw colour stream with the size prefix (height 0 1,
# width 0 1, then 63 63 63), the array text, and the raw stream without the size. "$work/start" stays
# empty.
make_white_picture() {
  mkdir "$work/pictures" "$work/start"
  input="$work/pictures/white.bmp"
  printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0' >"$input"
  printf '\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >>"$input"
  printf '\xff\xff\xff\0' >>"$input"
  [ "$(stat -c %s "$input")" = 58 ] || fail "test picture is not 58 bytes"
  printf '\0\x01\0\x01\x3f\x3f\x3f' >"$work/sized.bmc"
  printf '\nconst unsigned char pic[]={ 0,1,0,1,63,63,63 };\n' >"$work/array.h"
  printf '\x3f\x3f\x3f' >"$work/unsized.bmc"
}
