#!/usr/bin/env bash
# Compiles the decoder's implementation for a Cortex-M0 (-Os, Thumb), links it into a program with
# --gc-sections, with its texts and without (VANDREL_DECODE_NO_TEXTS), and fails when its machine code
# (the program's _start left out) outgrows the limit below, when it needs any library helper (libgcc's
# division among them), or when its state outgrows 256 bytes. A program that opens no reader must not
# link the C row decoder, nor one that opens only readers the Thumb-1 row decoder. Prints the size of every
# section it adds to a firmware image.
# Usage: cortex_m0_size.sh INCLUDE_DIR
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=1460 # bytes; the goal, 1024, is not reached: the Thumb-1 row decoder alone takes 1,036
cat >"$work/program.c" <<'C'
#define VANDREL_DECODE_IMPLEMENTATION
#include "vandrel/decode.h"
typedef char state_fits[sizeof(struct vandrel_decoder) <= 256 ? 1 : -1];
extern const uint8_t stream[];
static uint8_t row[64];
const char* volatile text;
#ifdef READER
static size_t read_stream(void* context, size_t offset, uint8_t* buffer, size_t count) {
    (void)context;
    if (offset >= 64 || count == 0) return 0;
    *buffer = stream[offset];
    return 1;
}
#endif
void _start(void) {
    struct vandrel_decoder d;
#ifdef READER
    int e = vandrel_decode_open_reader_at(&d, read_stream, 0);
#else
    int e = vandrel_decode_open(&d, stream, 64);
#endif
    while (e == 0) e = vandrel_decode_row(&d, row);
    text = vandrel_decode_error(e);
    for (;;) {
    }
}
const uint8_t stream[64] = {'V', 'R', 'L', 'E', 2};
C
for texts in "" -DVANDREL_DECODE_NO_TEXTS; do
  flags=(-Os -mcpu=cortex-m0 -mthumb -std=c99 -Wall -Wextra -pedantic -Werror -ffunction-sections -fdata-sections)
  arm-none-eabi-gcc "${flags[@]}" $texts -I "$1" -c "$work/program.c" -o "$work/program.o"
  # Every symbol the object needs from elsewhere would be a library helper.
  undefined=$(arm-none-eabi-nm -u "$work/program.o")
  [ -z "$undefined" ] || { echo "the decoder needs library helpers: $undefined" >&2; exit 1; }
  arm-none-eabi-gcc "${flags[@]}" -nostdlib -nostartfiles -Wl,--gc-sections -Wl,-e,_start \
    "$work/program.o" -o "$work/program.elf"
  text=$(arm-none-eabi-size -A "$work/program.elf" | awk '$1 == ".text" { print $2 }')
  start=$((16#$(arm-none-eabi-nm -S "$work/program.elf" | awk '$4 == "_start" { print $2 }')))
  rodata=$(arm-none-eabi-size -A "$work/program.elf" | awk '$1 == ".rodata" { print $2 }')
  code=$((text - start))
  echo "${texts:-with texts}: code $code bytes, tables and texts $((rodata - 64)) bytes"
  ! arm-none-eabi-nm "$work/program.elf" | grep -Eq 'vandrel_(next|planes)_row_' ||
    { echo "a program reading only from memory links the C row decoder" >&2; exit 1; }
  [ "$code" -le "$limit" ] || { echo "decoder code is $code bytes, more than $limit" >&2; exit 1; }
done
# A program that opens only readers (the decoder of external flash) links no row code written for memory.
arm-none-eabi-gcc "${flags[@]}" -DREADER -DVANDREL_DECODE_NO_TEXTS -I "$1" -nostdlib -nostartfiles -Wl,--gc-sections \
  -Wl,-e,_start "$work/program.c" -o "$work/reader.elf"
! arm-none-eabi-nm "$work/reader.elf" | grep -q vandrel_thumb1_row_ ||
  { echo "a program opening only readers links the Thumb-1 row decoder" >&2; exit 1; }
