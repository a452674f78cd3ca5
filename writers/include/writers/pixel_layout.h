// The pixel layouts display controllers take, each described once in kPixelLayouts: the writers, the
// preview, dithering, the command line's names and help and the compressed stream's numbers all follow
// from that description, so a new layout is a new enumerator and a new row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class PixelLayout {
    Rgb666,      // three bytes, each channel v >> 2: the window's layout
    Rgb666High,  // three bytes, each channel v & 0xFC
    Rgb565,      // two bytes of (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3), high byte first
    Rgb565Le,    // the same 16-bit value, low byte first
    Rgb888,      // three bytes, each channel whole
};

// Where one channel goes in a pixel's value: its top `bits` bits, shifted left by `shift`.
struct ChannelPlace {
    unsigned bits;
    unsigned shift;
};

// Everything a layout is. A pixel is one value of `bytes` bytes made of three channels; the first
// channel is red, or blue when the panel is wired blue first. The value is written high byte first
// unless lowByteFirst.
struct LayoutDescription {
    PixelLayout layout;
    std::string_view name;     // as users type it
    std::string_view meaning;  // under the name in --help and the manual page
    // The layout's number in the compressed stream's header: firmware/include/vandrel/decode.h lists
    // the same numbers, checked against this table when the tests are built.
    std::uint8_t streamNumber;
    unsigned bytes;
    bool lowByteFirst;
    ChannelPlace first;
    ChannelPlace green;
    ChannelPlace last;
    // The stdint header writes each pixel as one 16-bit word (which the compiler stores in the
    // machine's own byte order) rather than as its bytes.
    bool cWords;
};

// In the order of PixelLayout. Columns: layout, name, help words, stream number, bytes, low byte first,
// first channel, green, last channel (bits, shift), words in C text.
// clang-format off
inline constexpr LayoutDescription kPixelLayouts[] = {
    {PixelLayout::Rgb666, "rgb666", "three bytes, each channel's 6 bits at the bottom (the default, as the window writes)",
     0, 3, false, {6, 16}, {6, 8}, {6, 0}, false},
    {PixelLayout::Rgb666High, "rgb666-high", "three bytes, each channel's 6 bits at the top",
     1, 3, false, {6, 18}, {6, 10}, {6, 2}, false},
    {PixelLayout::Rgb565, "rgb565", "two bytes of 5-bit red, 6-bit green, 5-bit blue, high byte first",
     2, 2, false, {5, 11}, {6, 5}, {5, 0}, true},
    {PixelLayout::Rgb565Le, "rgb565-le", "the same two bytes, low byte first",
     3, 2, true, {5, 11}, {6, 5}, {5, 0}, true},
    {PixelLayout::Rgb888, "rgb888", "three bytes, each channel's 8 bits",
     4, 3, false, {8, 16}, {8, 8}, {8, 0}, false},
};
// clang-format on
inline constexpr std::size_t kPixelLayoutCount = std::size(kPixelLayouts);

constexpr const LayoutDescription& Describe(PixelLayout layout) {
    return kPixelLayouts[static_cast<std::size_t>(layout)];
}

namespace layout_checks {

constexpr bool Fits(const LayoutDescription& d, ChannelPlace place) {
    return place.bits >= 1 && place.bits <= 8 && place.shift + place.bits <= 8 * d.bytes;
}

constexpr bool Overlap(ChannelPlace a, ChannelPlace b) {
    return a.shift < b.shift + b.bits && b.shift < a.shift + a.bits;
}

constexpr bool Sound() {
    for (std::size_t i = 0; i < kPixelLayoutCount; ++i) {
        const LayoutDescription& d = kPixelLayouts[i];
        if (static_cast<std::size_t>(d.layout) != i || d.bytes < 1 || d.bytes > 4) return false;
        if (!Fits(d, d.first) || !Fits(d, d.green) || !Fits(d, d.last)) return false;
        if (Overlap(d.first, d.green) || Overlap(d.first, d.last) || Overlap(d.green, d.last)) return false;
        if (d.cWords && d.bytes != 2) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kPixelLayouts[j].name == d.name || kPixelLayouts[j].streamNumber == d.streamNumber) return false;
    }
    return true;
}

}  // namespace layout_checks

static_assert(layout_checks::Sound(),
              "each row sits at its enumerator's index, its channels fit and do not overlap, only two-byte "
              "layouts are written as words, and no name or stream number is taken twice");

// The layout a compressed stream's header numbers, or nothing.
constexpr std::optional<PixelLayout> LayoutOfStreamNumber(unsigned number) {
    for (const LayoutDescription& d : kPixelLayouts)
        if (d.streamNumber == number) return d.layout;
    return std::nullopt;
}

constexpr unsigned BytesPerPixel(PixelLayout layout) { return Describe(layout).bytes; }
constexpr bool WritesCWords(PixelLayout layout) { return Describe(layout).cWords; }

// Bits kept of red, green and blue once the wiring has put red or blue first.
struct ChannelBits {
    unsigned red;
    unsigned green;
    unsigned blue;
};

constexpr ChannelBits KeptBits(PixelLayout layout, bool blueFirst) {
    const LayoutDescription& d = Describe(layout);
    return blueFirst ? ChannelBits{d.last.bits, d.green.bits, d.first.bits}
                     : ChannelBits{d.first.bits, d.green.bits, d.last.bits};
}

// What a display shows for a level of `bits` bits: the level's bits repeated down through the freed
// low bits, so that the top level shows as 255 and 0 as 0 (for 6 bits v << 2 | v >> 4, for 5 bits
// v << 3 | v >> 2).
constexpr std::uint8_t ShownLevel(unsigned level, unsigned bits) {
    unsigned shown = 0;
    for (int shift = 8 - static_cast<int>(bits); shift > -static_cast<int>(bits); shift -= static_cast<int>(bits))
        shown |= shift >= 0 ? level << shift : level >> -shift;
    return static_cast<std::uint8_t>(shown);
}

// What a display shows for an 8-bit channel cut to `bits` bits without dithering.
constexpr std::uint8_t ShownChannel(std::uint8_t value, unsigned bits) { return ShownLevel(value >> (8 - bits), bits); }
