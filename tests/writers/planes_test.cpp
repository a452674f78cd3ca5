// The alpha plane and the palette outputs, byte for byte against tables worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "writers/display_writers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

// A picture of straight colours with transparency, row by row.
class RgbaPicture final : public Picture {
public:
    RgbaPicture(std::uint32_t width, std::vector<Rgba> pixels) : width_(width), pixels_(std::move(pixels)) {}
    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return static_cast<std::uint32_t>(pixels_.size() / width_); }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        for (std::uint32_t i = 0; i < count; ++i, rgb += 3) {
            const Rgba& p = pixels_[std::size_t{y} * width_ + x + i];
            rgb[0] = p.red, rgb[1] = p.green, rgb[2] = p.blue;
        }
    }
    bool HasAlpha() const override { return true; }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override {
        for (std::uint32_t i = 0; i < count; ++i) alpha[i] = pixels_[std::size_t{y} * width_ + x + i].alpha;
    }

private:
    std::uint32_t width_;
    std::vector<Rgba> pixels_;
};

std::string Written(const Picture& picture, const OutputOptions& options) {
    std::FILE* out = std::tmpfile();
    EXPECT_TRUE(WriteDisplayData(picture, options, out).Ok());
    std::string bytes(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out), bytes.size());
    std::fclose(out);
    return bytes;
}

Bytes WrittenBytes(const Picture& picture, const OutputOptions& options) {
    const std::string text = Written(picture, options);
    return Bytes(text.begin(), text.end());
}

OutputOptions Raw(unsigned alphaBits, unsigned paletteColours, bool prefix = false) {
    OutputOptions options;
    options.sizePrefix = prefix;
    options.alphaBits = alphaBits;
    options.paletteColours = paletteColours;
    return options;
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(Planes, alpha_plane_of_three_by_two_at_each_depth_with_padding) {
    // Alpha 255, 128, 127 / 0, 200, 17. 1 bit: 1 1 0 / 0 1 0. 4 bits, a x 15 / 255 rounded: 15, 7.53 -> 8,
    // 7.47 -> 7 / 0, 11.76 -> 12, 1.0 -> 1. Colours stay as they are, the transparent white too.
    const RgbaPicture picture(
        3,
        {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 127}, {255, 255, 255, 0}, {10, 20, 30, 200}, {0, 0, 0, 17}});
    const Bytes colours{0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0x3F, 0x3F, 0x3F, 2, 5, 7, 0, 0, 0};
    const struct {
        unsigned bits;
        Bytes alpha;
    } cases[] = {
        {1, {0b1100'0000, 0b0100'0000}},
        {4, {0xF8, 0x70, 0x0C, 0x10}},
        {8, {0xFF, 0x80, 0x7F, 0x00, 0xC8, 0x11}},
    };
    for (const auto& c : cases) {
        Bytes expected{0, 2, 0, 3};
        expected.insert(expected.end(), colours.begin(), colours.end());
        expected.insert(expected.end(), c.alpha.begin(), c.alpha.end());
        EXPECT_EQ(WrittenBytes(picture, Raw(c.bits, 0, true)), expected) << c.bits;
    }
}

TEST(Planes, a_picture_without_transparency_gets_an_opaque_plane) {
    const class : public Picture {
    public:
        std::uint32_t Width() const override { return 3; }
        std::uint32_t Height() const override { return 1; }
        void ReadRun(std::uint32_t, std::uint32_t, std::uint32_t count, std::uint8_t* rgb) const override {
            for (std::uint32_t i = 0; i < 3 * count; ++i) rgb[i] = 0;
        }
    } plain;
    EXPECT_EQ(WrittenBytes(plain, Raw(4, 0)), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xF0}));
}

TEST(Planes, indices_pack_most_significant_first_with_odd_widths) {
    // Colours a picture has in full take palette places in order of their levels (red's above green's
    // above blue's): black 0, green 1, red 2; unused places are black.
    const RgbaPicture three(3, {kRed, kBlack, kGreen});
    const Bytes palette{0, 0, 0, 0, 0x3F, 0, 0x3F, 0, 0};
    const struct {
        unsigned colours;
        Bytes indices;
    } cases[] = {
        {4, {0b10'00'01'00}},
        {16, {0x20, 0x10}},
        {256, {2, 0, 1}},
    };
    for (const auto& c : cases) {
        Bytes expected = palette;
        expected.resize(3 * std::size_t{c.colours});
        expected.insert(expected.end(), c.indices.begin(), c.indices.end());
        EXPECT_EQ(WrittenBytes(three, Raw(0, c.colours)), expected) << c.colours;
    }
    // 2 colours, 5 wide and 2 rows: each row padded on its own.
    const RgbaPicture five(5, {kBlack, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack, kBlack});
    EXPECT_EQ(WrittenBytes(five, Raw(0, 2)), (Bytes{0, 0, 0, 0x3F, 0x3F, 0x3F, 0b0101'1000, 0b1110'0000}));
}

TEST(Planes, five_colours_at_sixteen_come_back_exact_as_a_stdint_header) {
    // (128, 64, 32) and (129, 65, 33) are one colour in rgb565 (16, 16, 4): five colours after rounding.
    // Words: blue 0x001F, green 0x07E0, 16 << 11 | 16 << 5 | 4 = 0x8204, red 0xF800, white 0xFFFF.
    const RgbaPicture picture(3, {kRed, kGreen, {0, 0, 255, 255}, kWhite, {128, 64, 32, 255}, {129, 65, 33, 255}});
    OutputOptions options = Raw(1, 16);
    options.format = OutputFormat::ArrayText;
    options.cStyle = CStyle::Stdint;
    options.layout = PixelLayout::Rgb565;
    options.arrayName = "icon";
    options.cAttribute = "PROGMEM";
    EXPECT_EQ(Written(picture, options),
              "#ifndef ICON_H\n#define ICON_H\n\n#include <stdint.h>\n\n"
              "#define ICON_WIDTH 3\n#define ICON_HEIGHT 2\n#define ICON_COLOURS 16\n#define ICON_ALPHA_BITS 1\n\n"
              "static const uint16_t icon_palette[] PROGMEM = {\n"
              "    0x001F, 0x07E0, 0x8204, 0xF800, 0xFFFF, 0x0000, 0x0000, 0x0000,\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,\n};\n\n"
              "static const uint8_t icon[] PROGMEM = {\n    0x31, 0x00, 0x42, 0x20,\n};\n\n"
              "static const uint8_t icon_alpha[] PROGMEM = {\n    0xE0, 0xE0,\n};\n\n#endif\n");
}

TEST(planes, compressed_stream_carries_palette_indices_and_alpha) {
    // Black drawn at 127 is not drawn at 1 bit. Palette black, red; each row its indices, then its alpha:
    // row 0 literals 1 1 0 and 1 1 0, row 1 both as above.
    const RgbaPicture picture(3, {kRed, kRed, {0, 0, 0, 127}, kRed, kRed, {0, 0, 0, 127}});
    OutputOptions options = Raw(1, 2, true);
    options.compression = Compression::Rle;
    EXPECT_EQ(WrittenBytes(picture, options), (Bytes{'V', 'R',  'L', 'E', 2,    0, 6, 0, 2,    0, 3, 1, 1,    0,   0,
                                                     0,   0x3F, 0,   0,   0x02, 1, 1, 0, 0x02, 1, 1, 0, 0xC2, 0xC2}));
}

}  // namespace
