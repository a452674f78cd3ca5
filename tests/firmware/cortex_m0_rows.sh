#!/usr/bin/env bash
# Runs the decoder as built for a Cortex-M0 under qemu-arm, with its hand-written Thumb-1 open and row
# decoder and as plain C, on every compressed stream of the fuzz corpus, whole and cut at every length up
# to 64 bytes and at fifty places beyond, whole once more with palettes and version 1 read too, and one
# with each header byte changed: both must open alike and write the same rows and codes. The plain C
# decoder is the one the fuzzer and the host's tests check, so this holds the Thumb-1 code to it.
# Usage: cortex_m0_rows.sh INCLUDE_DIR HARNESS_C STREAM_DIR WORK_DIR (exit 77 where a tool is missing)
set -euo pipefail
include=$1 harness=$2 streams=$3 work=$4
qemu=$(command -v qemu-arm-static || command -v qemu-arm || true)
command -v arm-none-eabi-gcc >/dev/null && [ -n "$qemu" ] || { echo "skipped: needs arm-none-eabi-gcc and qemu-arm"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
# Each build twice: as most firmware has it, and with palettes and version 1 (which the open hands to C).
for variant in thumb1 plain; do
  extra=()
  [ "$variant" = plain ] && extra=(-DVANDREL_DECODE_PLAIN_C)
  for all in "" -all; do
    [ -n "$all" ] && extra+=(-DVANDREL_DECODE_PLANES -DVANDREL_DECODE_VERSION_1)
    arm-none-eabi-gcc -Os -mcpu=cortex-m0 -mthumb -std=c99 -Wall -Wextra -pedantic -Werror -ffreestanding -nostdlib \
      -nostartfiles -static -Wl,-e,_start "${extra[@]}" -I "$include" "$harness" -o "$work/$variant$all.elf"
  done
done

checked=0
# Decodes $1 with both builds ($3: "" or -all) and fails, naming the stream and cut, where they differ.
compare() {
  "$qemu" "$work/thumb1${3:-}.elf" <"$1" >"$work/thumb1.out" || true
  "$qemu" "$work/plain${3:-}.elf" <"$1" >"$work/plain.out" || true
  cmp -s "$work/thumb1.out" "$work/plain.out" || { echo "the Thumb-1 code and plain C differ on $2" >&2; exit 1; }
  checked=$((checked + 1))
}
# Every header byte of a stream with a colour table set to values on either side of what the open checks.
first=$streams/v3-menu-rgb565-96x72
for at in $(seq 0 11); do
  for value in 0 1 2 3 4 5 7 8 9 15 16 255; do
    { head -c "$at" "$first"; printf "\\$(printf %03o "$value")"; tail -c +$((at + 2)) "$first"; } >"$work/header"
    compare "$work/header" "$(basename "$first") with byte $at set to $value"
  done
done
for stream in "$streams"/*; do
  size=$(stat -c %s "$stream")
  compare "$stream" "$(basename "$stream") with palettes and version 1" -all
  version=$(head -c 5 "$stream" | od -An -tu1 | awk '{ print $5 }')
  [ "$size" -ge 11 ] && [ "${version:-0}" -ge 2 ] || continue
  compare "$stream" "$(basename "$stream")"
  step=$(((size - 64) / 50 + 1))
  for ((cut = 1; cut < size; cut += (cut < 64 ? 1 : step))); do
    head -c "$cut" "$stream" >"$work/cut"
    compare "$work/cut" "$(basename "$stream") cut to $cut bytes"
  done
done
echo "$checked streams and cuts decoded alike by the Thumb-1 code and plain C"
[ "$checked" -gt 0 ]
