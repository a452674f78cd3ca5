#!/usr/bin/env bash
# Sizes of the compressed stream (--compress rle) beside lz4 -9 and gzip -9 of the same raw pixel
# bytes, on the six pictures of bench/pictures.sh, in rgb565 and rgb666. Given an earlier
# vandrel-convert, its streams are measured too, in the "before" column. Never part of the tests.
# Usage: bash bench/compression.sh [BEFORE_PROGRAM]
# Pictures and outputs go to $VANDREL_BENCH_DIR (default /tmp/vandrel-compression), never into the repo.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:-}
work=${VANDREL_BENCH_DIR:-/tmp/vandrel-compression}

source bench/build_program.sh
mkdir -p "$work"
source bench/pictures.sh

size() { stat -c %s "$1"; }
echo "| picture | layout | raw | before | now | \`lz4 -9\` | \`gzip -9\` | now / lz4 |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
for layout in rgb565 rgb666; do
  for name in "${pictures[@]}"; do
    base=$work/$name.$layout
    write_streams "$name" "$layout"
    before_size=-
    if [ -n "$before" ]; then
      "$before" --layout "$layout" --compress rle -o "$base.before" "$work/$name.png"
      before_size=$(size "$base.before")
    fi
    lz4 -9 -q -f -c "$base.raw" >"$base.lz4"
    gzip -9 -n -c "$base.raw" >"$base.gz"
    echo "| $name | $layout | $(size "$base.raw") | $before_size | $(size "$base.rle") | $(size "$base.lz4") |" \
      "$(size "$base.gz") | $(awk -v a="$(size "$base.rle")" -v b="$(size "$base.lz4")" 'BEGIN { printf "%.2f", a / b }') |"
  done
done
