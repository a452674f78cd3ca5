#!/usr/bin/env bash
# Cortex-M0 instructions the firmware decoder executes per output byte, on the six pictures of
# bench/pictures.sh in rgb565 and rgb666. Never part of the tests.
#
# How: bench/m0_harness.c, the decoder and the stream are linked by arm-none-eabi-gcc (-Os -mcpu=cortex-m0
# -mthumb, no C library, no start files) into a static ELF that qemu-arm runs as a Linux program (its
# Thumb code is the M0's; libgcc is linked for a decoder that divides, and its helpers count as the
# decoder's; qemu's user mode does not take -cpu cortex-m0, its default CPU runs the same
# instructions). `qemu-arm -singlestep -d exec,nochain` logs every instruction executed as one step;
# the steps outside the harness's own _start are the decoder's. qemu's plugins are not built in
# Debian's qemu-user-static, so this log is the counter.
#
# Usage: [VANDREL_BENCH_READER=1] bash bench/m0_instructions.sh [BEFORE_PROGRAM [BEFORE_REVISION]]
#   VANDREL_BENCH_READER=1: the streams are read through a reader (the reader's own instructions, the
#   harness's, are not counted) instead of from memory.
#   BEFORE_PROGRAM: an earlier vandrel-convert, whose streams are decoded by decode.h as it was at
#   BEFORE_REVISION (a git revision of that program, default 93aec99, which wrote version 1), for the
#   "before" column.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:-}
before_revision=${2:-93aec99}
work=${VANDREL_BENCH_DIR:-/tmp/vandrel-compression}
source bench/build_program.sh
mkdir -p "$work/m0/before/vandrel"
source bench/pictures.sh
qemu=$(command -v qemu-arm-static || command -v qemu-arm)
[ -n "$before" ] && git show "$before_revision:firmware/include/vandrel/decode.h" >"$work/m0/before/vandrel/decode.h"

# Instructions the decoder executes on stream $2 with decode.h from include folder $1, and the code
# size of the decoder's functions.
count() {
  printf '.section .rodata\n.global stream_start, stream_end\nstream_start:\n.incbin "%s"\nstream_end:\n' "$2" \
    >"$work/m0/stream.s"
  arm-none-eabi-gcc -Os -mcpu=cortex-m0 -mthumb -std=c99 -ffreestanding -nostdlib -nostartfiles -static \
    ${VANDREL_BENCH_READER:+-DVANDREL_BENCH_READER} \
    -ffunction-sections -Wl,--gc-sections -Wl,-e,_start -I "$1" bench/m0_harness.c "$work/m0/stream.s" \
    -lgcc -o "$work/m0/decode.elf"
  # The harness's own functions, as "start end" ranges; program counters are 8 lower-case hex digits
  # in the log, so they compare as text, made text by joining "" (awk would take 000082e8 for the
  # number 82e8 and compare it as one).
  local harness="" address size kind name
  while read -r address size kind name; do
    [ "$name" = _start ] || [ "$name" = read_stream ] && harness+="$address $(printf '%08x' $((16#$address + 16#$size))) "
  done < <(arm-none-eabi-nm -S "$work/m0/decode.elf")
  "$qemu" -singlestep -d exec,nochain "$work/m0/decode.elf" 2>&1 >/dev/null |
    awk -v h="$harness" -F'[][/]' '
      BEGIN { n = split(h, r, " ") }
      /^Trace/ { pc = $3 ""; for (i = 1; i < n; i += 2) if (pc >= r[i] "" && pc < r[i + 1] "") next; ++count }
      END { print count + 0 }'
}

header="| picture | layout | output bytes | instructions / byte |"
rule="|---|---|---:|---:|"
[ -n "$before" ] && header="| picture | layout | output bytes | before | now |" &&
  rule="|---|---|---:|---:|---:|"
printf '%s\n%s\n' "$header" "$rule"
for layout in rgb565 rgb666; do
  for name in "${pictures[@]}"; do
    base=$work/$name.$layout
    write_streams "$name" "$layout"
    bytes=$(stat -c %s "$base.raw")
    after=$(awk -v c="$(count firmware/include "$base.rle")" -v b="$bytes" 'BEGIN { printf "%.2f", c / b }')
    if [ -n "$before" ]; then
      "$before" --layout "$layout" --compress rle -o "$base.before" "$work/$name.png"
      earlier=$(awk -v c="$(count "$work/m0/before" "$base.before")" -v b="$bytes" 'BEGIN { printf "%.2f", c / b }')
      echo "| $name | $layout | $bytes | $earlier | $after |"
    else
      echo "| $name | $layout | $bytes | $after |"
    fi
  done
done
