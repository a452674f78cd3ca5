// Placing a picture on a canvas: the part of a run that the source covers is read from it, the rest
// is background.
#include "geometry/placed_picture.h"

#include <algorithm>
#include <cstring>

// Writes `count` pixels of the background colour; a `count` of 0 writes nothing, which happens
// whenever the picture covers the run's start or end exactly.
void PlacedPicture::Fill(std::uint8_t* rgb, std::int64_t count) const {
    for (std::int64_t i = 0; i < count; ++i, rgb += 3) {
        rgb[0] = background_.red;
        rgb[1] = background_.green;
        rgb[2] = background_.blue;
    }
}

void PlacedPicture::ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const {
    // In 64 bits, so a canvas row above the picture comes out negative instead of wrapping to a
    // huge row.
    const std::int64_t sourceY = std::int64_t{y} - top_;
    if (sourceY < 0 || sourceY >= source_.Height()) {
        Fill(rgb, count);
        return;
    }
    const std::int64_t end = std::int64_t{x} + count;
    // [from, to) is the part of the run [x, end) that the picture covers; with x 10, count 20,
    // left_ 15 and width 5, 5 background pixels come first, then 5 source pixels from column 0,
    // then 10 background pixels.
    const std::int64_t from = std::clamp<std::int64_t>(left_, x, end);
    // Clamping to at least `from` means a picture wholly left or right of the run gives an empty
    // middle rather than a negative length.
    const std::int64_t to = std::clamp<std::int64_t>(left_ + source_.Width(), from, end);
    Fill(rgb, from - x);
    if (to > from)
        source_.ReadRun(static_cast<std::uint32_t>(from - left_), static_cast<std::uint32_t>(sourceY),
                        static_cast<std::uint32_t>(to - from), rgb + 3 * (from - x));
    Fill(rgb + 3 * (to - x), end - to);
}

void PlacedPicture::ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const {
    // Canvas outside the picture is fully transparent when transparentBorder_ is set, and
    // otherwise opaque.
    const std::uint8_t border = transparentBorder_ ? 0 : 255;
    const std::int64_t sourceY = std::int64_t{y} - top_;
    if (sourceY < 0 || sourceY >= source_.Height()) {
        std::memset(alpha, border, count);
        return;
    }
    const std::int64_t end = std::int64_t{x} + count;
    const std::int64_t from = std::clamp<std::int64_t>(left_, x, end);
    const std::int64_t to = std::clamp<std::int64_t>(left_ + source_.Width(), from, end);
    // The same split as ReadRun, with one byte per pixel instead of three.
    std::memset(alpha, border, static_cast<std::size_t>(from - x));
    if (to > from)
        source_.ReadAlphaRun(static_cast<std::uint32_t>(from - left_), static_cast<std::uint32_t>(sourceY),
                             static_cast<std::uint32_t>(to - from), alpha + (from - x));
    std::memset(alpha + (to - x), border, static_cast<std::size_t>(end - to));
}
