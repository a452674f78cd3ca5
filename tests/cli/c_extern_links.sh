#!/bin/sh
# Test: headers written with --c-extern (plain, compressed, and with a palette and an alpha plane)
# included by two source files, one of them compiled as C++, and linked with their .c files into one
# program: each array is defined once, and the program reads the values worked out by hand.
# Usage: c_extern_links.sh VANDREL_CONVERT WORK_FOLDER   (exit 77: no gcc or g++ here, skipped)
set -eu
convert=$1 work=$2
command -v gcc >/dev/null && command -v g++ >/dev/null && command -v nm >/dev/null || { echo "no gcc, g++ or nm"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# A 2 x 1 BMP of 24 bits: red, then green (blue, green, red bytes), the row padded to 8 bytes.
printf 'BM\076\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\002\0\0\0\001\0\0\0\001\0\030\0\0\0\0\0\010\0\0\0' >logo.bmp
printf '\023\013\0\0\023\013\0\0\0\0\0\0\0\0\0\0\0\0\377\0\377\0\0\0' >>logo.bmp
"$convert" --header --c-style stdint --layout rgb565 --c-extern logo.bmp
"$convert" --header --c-style stdint --compress rle --c-extern -o packed.h logo.bmp
"$convert" --header --c-style stdint --layout rgb565 --palette 4 --alpha 1 --c-extern -o icon.h logo.bmp
cat >first.c <<'END'
#include "logo.h"
#include "packed.h"
unsigned first_pixel(void);
unsigned first_pixel(void) { return logo[0]; }
END
cat >main.c <<'END'
#include <stdio.h>
#include "logo.h"
#include "packed.h"
#include "icon.h"
#ifdef __cplusplus
extern "C"
#endif
unsigned first_pixel(void);
int main(void) {
    if (sizeof logo / sizeof logo[0] != LOGO_WIDTH * LOGO_HEIGHT) return 1;
    if (first_pixel() != 0xF800u || logo[1] != 0x07E0u) return 2;
    /* The compressed stream's magic, and a size the declaration gives. */
    if (packed[0] != 0x56 || sizeof packed < 8) return 3;
    /* Every array of a header is split: the palette, the indices and the alpha plane (both pixels drawn). */
    if (sizeof icon_palette / sizeof icon_palette[0] != ICON_COLOURS || sizeof icon != 1 || icon_alpha[0] != 0xC0)
        return 4;
    puts("the program read both arrays");
    return 0;
}
END
flags="-Wall -Wextra -pedantic -Werror"
for source in first logo packed icon; do
    # shellcheck disable=SC2086
    gcc -std=c99 $flags -c -o $source.o $source.c
done
# shellcheck disable=SC2086
g++ -std=c++17 $flags -x c++ -c -o main.o main.c
g++ -o program main.o first.o logo.o packed.o icon.o
./program
for array in logo packed icon icon_palette icon_alpha; do
    defined=$(nm -A main.o first.o logo.o packed.o icon.o | grep -c " [RrDd] $array\$" || true)
    [ "$defined" = 1 ] || { echo "$array is defined $defined times in the objects"; exit 1; }
    [ "$(nm program | grep -c " $array\$")" = 1 ] || { echo "$array is not in the program once"; exit 1; }
done
echo "each array is defined once and read from both files"
