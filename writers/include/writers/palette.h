// Indexed pictures: a palette of 2, 4, 16 or 256 colours chosen for a picture in linear light, and the
// picture shown through it, each pixel one of the palette's colours, dithered on request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "picture/picture.h"
#include "writers/pixel_layout.h"

constexpr bool IsPaletteSize(unsigned colours) {
    return colours == 2 || colours == 4 || colours == 16 || colours == 256;
}

// Bits an index takes: log2 of the palette's size.
constexpr unsigned IndexBits(unsigned colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// Colours as the display shows them (every channel one of the layout's shown levels); always as many
// as asked for, the unused ones black.
using Palette = std::vector<RgbColour>;

// The palette for `picture` at the levels `bits` keeps. A picture of at most `colours` colours after
// the layout's rounding keeps exactly those, in order of their levels; otherwise the colours are
// chosen in linear light: boxes of colours split where the squared error falls most, refined by
// k-means passes. Pixels that a picture with transparency leaves fully transparent play no part.
// Empty when memory runs out.
Palette ChoosePalette(const Picture& picture, unsigned colours, ChannelBits bits);

// `source` shown through a palette: ReadRun gives the palette colours, ReadIndexRun their indices.
// Each row is made whole when first asked for; rows asked in order cost one pass, a row above the one
// last made starts over from the top (dithering carries error downwards). Alpha is the source's.
// Not safe for concurrent reads.
class PalettedPicture final : public RecolouredPicture {
public:
    // nullptr when memory runs out. `source` must outlive the answer. With `dither`, the error each
    // pixel leaves in linear light is diffused (Floyd-Steinberg, serpentine rows).
    static std::unique_ptr<PalettedPicture> Make(const Picture& source, Palette palette, ChannelBits bits, bool dither);

    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override;
    void ReadIndexRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* indices) const;
    const Palette& Colours() const { return palette_; }

private:
    PalettedPicture(const Picture& source, Palette palette, ChannelBits bits, bool dither);
    void MakeRow(std::uint32_t y) const;
    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    Palette palette_;
    std::vector<float> paletteLight_;  // each colour's linear light, three a colour
    ChannelBits bits_;
    bool dither_;
    // The nearest palette entry of each colour at the layout's levels, found once when first met.
    mutable std::vector<std::uint16_t> nearest_;
    mutable std::vector<std::uint8_t> rgb_;
    mutable std::vector<std::uint8_t> indices_;
    mutable std::vector<float> error_, nextError_;
    mutable std::uint32_t rowsMade_ = 0;
};
