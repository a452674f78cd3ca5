// A pixel's bytes in each layout and wiring, both ways: what a display is given for red, green and
// blue, and what it shows for the bytes it was given. Used by the compressed stream and reading back.
#pragma once

#include <cstdint>

#include "writers/pixel_layout.h"

// A pixel's value (its channels' levels in their places) from its bytes in the layout's order, and
// its bytes from its value.
inline std::uint32_t PixelValue(const LayoutDescription& d, const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (unsigned b = 0; b < d.bytes; ++b)
        value |= std::uint32_t{bytes[b]} << 8 * (d.lowByteFirst ? b : d.bytes - 1 - b);
    return value;
}
inline void PixelValueBytes(const LayoutDescription& d, std::uint32_t value, std::uint8_t* bytes) {
    for (unsigned b = 0; b < d.bytes; ++b)
        bytes[b] = static_cast<std::uint8_t>(value >> 8 * (d.lowByteFirst ? b : d.bytes - 1 - b));
}

// The layout's bytes (BytesPerPixel each) for `count` red, green, blue triples.
void LayoutPixelBytes(PixelLayout layout, bool blueFirst, const std::uint8_t* rgb, std::uint32_t count,
                      std::uint8_t* bytes);

// Red, green, blue as the display shows the layout's bytes of `count` pixels (ShownLevel of each kept
// level).
void ShownPixels(PixelLayout layout, bool blueFirst, const std::uint8_t* bytes, std::uint32_t count, std::uint8_t* rgb);
