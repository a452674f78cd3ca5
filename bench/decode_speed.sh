#!/usr/bin/env bash
# Host speed of vandrel/decode.h (MB/s of pixels, rows into one buffer) beside LZ4_decompress_safe and
# memcpy of the same raw bytes, on the six pictures of bench/pictures.sh in rgb565 and rgb666.
# Never part of the tests; a figure of a shared machine, best of seven rounds.
# Usage: bash bench/decode_speed.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=${VANDREL_BENCH_DIR:-/tmp/vandrel-compression}
source bench/build_program.sh
mkdir -p "$work"
source bench/pictures.sh
g++ -O2 -std=c++20 -Wall -Wextra -Wpedantic -I firmware/include -o "$work/decode_speed" bench/decode_speed.cpp -llz4
echo "| picture | layout | vandrel/decode.h (MB/s) | LZ4_decompress_safe (MB/s) | memcpy (MB/s) |"
echo "|---|---|---:|---:|---:|"
for layout in rgb565 rgb666; do
  for name in "${pictures[@]}"; do
    base=$work/$name.$layout
    write_streams "$name" "$layout"
    read -r ours lz4 copy < <("$work/decode_speed" "$base.rle" "$base.raw")
    echo "| $name | $layout | $ours | $lz4 | $copy |"
  done
done
