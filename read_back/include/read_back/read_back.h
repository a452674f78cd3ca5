// Reading an output of this program back into the picture a display shows from it: a raw colour
// stream with its size prefix, C array text of either style, or a compressed stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "writers/pixel_layout.h"

struct ReadBackResult {
    // A 24-bit image of what the display shows (each kept level spread as ShownLevel does), or nullptr.
    BitmapImagePtr shown;
    // Why the bytes could not be read back, worded for the user, when `shown` is null.
    std::string failure;
    // The layout and wiring `shown` was read in: those given, or those a compressed stream states.
    PixelLayout layout = PixelLayout::Rgb666;
    bool blueFirst = false;
    // The alpha plane's bits (0 when the output has none) and each pixel's alpha as its level shows it
    // (ShownAlpha), row by row; the colours in `shown` are then the pixels' own, not laid over anything.
    unsigned alphaBits = 0;
    std::vector<std::uint8_t> alpha;
};

// What a raw stream holds beside its colours, which it does not say itself.
struct PlanesWritten {
    unsigned alphaBits = 0;       // --alpha
    unsigned paletteColours = 0;  // --palette
};

// Raw streams and array text are read in `layout` and wiring `blueFirst`, as they were written, raw
// streams with the planes `planes` says; a stdint header's macros and a compressed stream, bare or as
// an array's bytes, say their own.
ReadBackResult ReadOutputBack(const std::vector<std::uint8_t>& bytes, PixelLayout layout, bool blueFirst,
                              PlanesWritten planes = {});
