#!/usr/bin/env bash
# Palettes against pngquant (Debian's, run as a program and never linked: it is GPL): the error each
# leaves in linear light at 16 and 256 colours without dithering, on the bench pictures, and the time of
# --palette beside the plain conversion. Never part of the tests.
# Usage: bash bench/palette.sh [RUNS]      (RUNS per timed case, default 10)
# Pictures and outputs go to $VANDREL_BENCH_DIR (default /tmp/vandrel-bench), never into the repo.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-10}
work=${VANDREL_BENCH_DIR:-/tmp/vandrel-bench}
peer=/usr/bin/convert

source bench/build_program.sh
build_tools make_picture palette_error
mkdir -p "$work"

# A photo at a display's size (the seeded plasma of bench/fit.sh, fitted), ImageMagick's built-in logo
# (interface art: flat colours with soft edges) and the speed measurements' noisy gradients.
photo=$work/photo.jpg
[ -f "$photo" ] || "$peer" -seed 7 -size 4032x3024 plasma:fractal -blur 0x1 -quality 90 "$photo"
"$peer" "$photo" -resize 480x320^ -gravity center -extent 480x320 "$work/photo480.png"
"$peer" logo: "$work/logo.png"
"$build/make_picture" 1024 1024 "$work/gradients.bmp"
"$peer" "$work/gradients.bmp" "$work/gradients.png"

rgb() { "$peer" "$1" -alpha off -depth 8 "rgb:$2"; }

echo "| picture | colours | Vandrel (rgb666, as the display shows it) | pngquant --speed 1 --nofs (8 bits) | pngquant on the display (6 bits) |"
echo "|---|---|---|---|---|"
for picture in photo480 logo gradients; do
  rgb "$work/$picture.png" "$work/original.rgb"
  for colours in 16 256; do
    "$program" --palette "$colours" -o "$work/out.bmc" --preview "$work/vandrel.bmp" "$work/$picture.png"
    rgb "$work/vandrel.bmp" "$work/vandrel.rgb"
    pngquant --force --speed 1 --nofs --output "$work/pngquant.png" "$colours" "$work/$picture.png"
    rgb "$work/pngquant.png" "$work/pngquant.rgb"
    echo "| $picture | $colours | $("$build/palette_error" "$work/original.rgb" "$work/vandrel.rgb")" \
      "| $("$build/palette_error" "$work/original.rgb" "$work/pngquant.rgb")" \
      "| $("$build/palette_error" "$work/original.rgb" "$work/pngquant.rgb" --display) |"
  done
done

for picture in photo480 gradients; do
  in=$work/$picture.png
  hyperfine -N -w 2 -r "$runs" --export-markdown "$work/palette-$picture.md" \
    -n "plain" "$program -o $work/out.bmc $in" \
    -n "palette 16" "$program --palette 16 -o $work/out.bmc $in" \
    -n "palette 256" "$program --palette 256 -o $work/out.bmc $in" \
    -n "palette 16 dither" "$program --palette 16 --dither -o $work/out.bmc $in" \
    -n "pngquant 16" "pngquant --force --speed 1 --nofs --output $work/pq.png 16 $in" >&2
  echo
  echo "$picture:"
  cat "$work/palette-$picture.md"
done
