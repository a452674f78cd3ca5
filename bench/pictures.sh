# Sourced by the compression benches with $work set: makes their six pictures with ImageMagick in
# $work (once): a logo, an interface with smoothed and with sharp text, a photo-like picture, and a
# blurred and a noisy photo-like picture of 240 x 320. Leaves $pictures, their names, and
# write_streams.
pictures=(logo interface interface-sharp photo blurred noisy)

# Writes picture $1 in layout $2 with $program as $work/$1.$2.raw (the raw colour stream without its
# size prefix) and $work/$1.$2.rle (the compressed stream).
write_streams() {
  "$program" --layout "$2" --no-size -o "$work/$1.$2.raw" "$work/$1.png"
  "$program" --layout "$2" --compress rle -o "$work/$1.$2.rle" "$work/$1.png"
}
if [ ! -f "$work/noisy.png" ]; then
  font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

  # A logo: a flat background, a ring, a bar and a word, edges smoothed.
  /usr/bin/convert -size 160x80 xc:'#f4f4f4' -fill '#d02030' -draw 'circle 40,40 40,8' -fill '#f4f4f4' \
    -draw 'circle 40,40 40,20' -fill '#203060' -draw 'rectangle 80,50 150,58' -font "$font" -pointsize 22 \
    -fill '#203060' -annotate +80+40 'Vandrel' "$work/logo.png"
  # An interface: a title bar, a side menu of repeated entries, panels, buttons with labels, a list of
  # rows, a slider and a status line.
  args=(-size 480x320 xc:'#1e2228' -font "$font" -pointsize 13
    -fill '#2d6cdf' -draw 'rectangle 0,0 479,27' -fill white -annotate +10+19 'Settings - Display'
    -fill '#262b33' -draw 'rectangle 0,28 119,319')
  for i in 0 1 2 3 4 5; do
    y=$((40 + i * 34))
    args+=(-fill '#323844' -draw "rectangle 8,$y 111,$((y + 26))" -fill '#c8ccd4' -annotate "+16+$((y + 18))" "Menu item $((i + 1))")
  done
  args+=(-fill '#2a2f38' -draw 'rectangle 132,40 468,150' -fill '#e0e4ea' -annotate +144+62 'Brightness'
    -fill '#3a404c' -draw 'rectangle 144,80 456,88' -fill '#2d6cdf' -draw 'rectangle 144,80 330,88'
    -fill white -draw 'circle 330,84 330,92')
  for i in 0 1 2; do
    x=$((144 + i * 108))
    args+=(-fill '#2d6cdf' -draw "roundrectangle $x,106 $((x + 96)),136 6,6" -fill white -annotate "+$((x + 22))+126" "Button $((i + 1))")
  done
  args+=(-fill '#2a2f38' -draw 'rectangle 132,162 468,296')
  for i in 0 1 2 3 4; do
    y=$((168 + i * 25))
    args+=(-fill '#313743' -draw "rectangle 138,$y 462,$((y + 20))" -fill '#c8ccd4' -annotate "+146+$((y + 15))" "List entry $((i + 1))    value $((i * 17 + 3))")
  done
  args+=(-fill '#15181c' -draw 'rectangle 0,304 479,319' -fill '#8a909a' -pointsize 11 -annotate +8+316 'Ready')
  /usr/bin/convert "${args[@]}" "$work/interface.png"
  # The same interface with unsmoothed text and shapes, as small displays' bitmap fonts draw it.
  /usr/bin/convert +antialias "${args[@]}" "$work/interface-sharp.png"
  # A photo-like picture: fractal plasma, softened.
  /usr/bin/convert -size 480x320 -seed 7 plasma:fractal -blur 0x1.5 "$work/photo.png"
  # A smooth photo, as out of focus, and one with sensor noise, both of a portrait display's sides.
  /usr/bin/convert -size 240x320 -seed 11 plasma:fractal -blur 0x8 "$work/blurred.png"
  /usr/bin/convert -size 240x320 -seed 13 plasma:fractal -blur 0x2 -attenuate 0.12 +noise Gaussian "$work/noisy.png"
fi
