#!/usr/bin/env bash
# Makes the README's pictures of --alpha and --palette with the program itself; ImageMagick only draws
# the icon and the photo and lays the previews side by side.
# Usage: bash docs/make_plane_pictures.sh PATH/TO/vandrel-convert
set -euo pipefail
program=$(realpath "$1")
magick=/usr/bin/convert
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# An icon with soft edges and a half-transparent shadow on nothing.
"$magick" -size 96x96 xc:none \
  -fill 'rgba(0,0,0,0.45)' -draw 'circle 52,54 52,16' -blur 0x3 \
  -fill '#e53935' -draw 'circle 46,46 46,10' \
  -fill white -draw 'roundrectangle 30,40 62,52 4,4' -draw 'roundrectangle 40,30 52,62 4,4' icon.png
"$program" --alpha 8 -o out.bmc --preview alpha8.bmp icon.png
"$program" --alpha 1 -o out.bmc --preview alpha1.bmp icon.png
"$program" --background 1e3a5f -o out.bmc --preview dark.bmp icon.png
"$program" --background f0e6d2 -o out.bmc --preview light.bmp icon.png
"$magick" -background white alpha8.bmp alpha1.bmp dark.bmp light.bmp -bordercolor white -border 6 +append \
  -strip "$docs/alpha-icon.png"

# A photo-like scene at a small display's size: the seeded plasma of the bench, softened.
"$magick" -seed 7 -size 240x160 plasma:fractal -blur 0x1 photo.png
"$program" -o out.bmc --preview full.bmp photo.png
"$program" --palette 16 -o out.bmc --preview plain16.bmp photo.png
"$program" --palette 16 --dither -o out.bmc --preview dither16.bmp photo.png
"$magick" -background white full.bmp plain16.bmp dither16.bmp -bordercolor white -border 6 +append -strip \
  "$docs/palette-photo.png"
