// The alpha plane's levels: how a pixel's alpha (0..255) is stored at 1, 4 or 8 bits, and how much of
// the pixel a stored level shows.
#pragma once

#include <cstdint>

constexpr bool IsAlphaBits(unsigned bits) { return bits == 1 || bits == 4 || bits == 8; }

// 1 bit: drawn where alpha is 128 or more, as the masks of the Arduino graphics libraries mean it.
// 4 and 8 bits: alpha x (2^bits - 1) / 255, rounded.
constexpr std::uint8_t AlphaLevel(std::uint8_t alpha, unsigned bits) {
    if (bits == 1) return alpha >= 128 ? 1 : 0;
    const unsigned top = (1u << bits) - 1;
    return static_cast<std::uint8_t>((alpha * top + 127) / 255);
}

// The alpha (0..255) a stored level stands for: level x 255 / (2^bits - 1), rounded.
constexpr std::uint8_t ShownAlpha(unsigned level, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    return static_cast<std::uint8_t>((level * 255 + top / 2) / top);
}

// The colour a preview shows for a pixel of colour `colour` and shown alpha `alpha` over a backdrop.
constexpr std::uint8_t OverBackdrop(std::uint8_t colour, std::uint8_t alpha, std::uint8_t backdrop) {
    return static_cast<std::uint8_t>((colour * alpha + backdrop * (255u - alpha) + 127u) / 255u);
}

// The grey checkerboard a preview shows transparency on: squares of 8 pixels, light in the top left.
constexpr std::uint8_t CheckerboardGrey(std::uint32_t x, std::uint32_t y) {
    return ((x / 8 + y / 8) & 1) == 0 ? 204 : 153;
}
