// Outputs of more than one plane: a palette and the pixels' packed indices instead of their colours,
// and an alpha plane after the pixels, as raw streams and as stdint headers.
#pragma once

#include <cstdio>
#include <memory>

#include "writers/display_writers.h"
#include "writers/palette.h"

// Raw stream: the size prefix (when asked for), the palette's colours in the layout, the colour plane
// (the layout's bytes, or indices packed at log2 of the palette's size, rows padded to a byte), then the
// alpha plane (options.alphaBits a pixel, rows padded to a byte). Stdint header: the size macros,
// NAME_COLOURS and NAME_ALPHA_BITS, then the arrays NAME_palette, NAME and NAME_alpha. Dithering is
// the palette's own, or the caller's for colours. Answers what failed: a byte not handed over, or the
// palette's memory.
IoResult WritePlanes(const Picture& picture, const OutputOptions& options, std::FILE* out);

// `picture` through the palette options.paletteColours asks for, chosen at the levels of the layout
// and wiring of `options` and dithered when they say so; nullptr when memory runs out.
std::unique_ptr<PalettedPicture> MakePaletted(const Picture& picture, const OutputOptions& options);
