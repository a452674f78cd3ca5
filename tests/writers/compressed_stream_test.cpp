// The compressed stream's encoder: its bytes for a small picture, the firmware decoder's round trip in
// every layout, and the promised bounds on flat, smooth and noisy pictures. The decoder's list of
// layouts is held to kPixelLayouts when this file compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

#include "vandrel/decode.h"
#include "writers/compressed_stream.h"
#include "writers/pixel_bytes.h"

namespace {

// The firmware decoder is C and cannot read kPixelLayouts: a row it does not know, or a number it gives
// other bytes a pixel, stops the build here.
constexpr std::uint8_t kDecoderBytesPerPixel[] = {VANDREL_LAYOUT_BYTES_PER_PIXEL};
static_assert(std::size(kDecoderBytesPerPixel) == VANDREL_LAYOUT_COUNT);
static_assert(VANDREL_LAYOUT_COUNT == kPixelLayoutCount, "the decoder and kPixelLayouts know as many layouts");
constexpr bool DecoderKnowsEveryRow() {
    for (const LayoutDescription& d : kPixelLayouts)
        if (d.streamNumber >= VANDREL_LAYOUT_COUNT || kDecoderBytesPerPixel[d.streamNumber] != d.bytes ||
            d.bytes > sizeof(vandrel_decoder{}.pixel_))
            return false;
    return true;
}
static_assert(DecoderKnowsEveryRow(), "every row's stream number is the decoder's, with as many bytes a pixel");

using Bytes = std::vector<std::uint8_t>;

class MemoryPicture final : public Picture {
public:
    MemoryPicture(std::uint32_t width, std::uint32_t height)
        : width_(width), height_(height), rgb(3u * width * height) {}
    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return height_; }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* out) const override {
        std::copy_n(rgb.begin() + 3 * (std::size_t{y} * width_ + x), 3 * count, out);
    }
    void Set(std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &rgb[3 * (std::size_t{y} * width_ + x)];
        p[0] = r, p[1] = g, p[2] = b;
    }

private:
    std::uint32_t width_, height_;

public:
    Bytes rgb;
};

Bytes Encoded(const Picture& picture, PixelLayout layout, bool blueFirst) {
    Bytes stream;
    EXPECT_TRUE(EncodeCompressedStream(picture, layout, blueFirst, [&](const std::uint8_t* bytes, std::size_t n) {
                    stream.insert(stream.end(), bytes, bytes + n);
                    return true;
                }).Ok());
    return stream;
}

// red red red blue / the same again / green white red blue
MemoryPicture FourByThree() {
    MemoryPicture picture(4, 3);
    const std::uint8_t rows[3][4][3] = {{{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}},
                                        {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}},
                                        {{0, 255, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}}};
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) picture.Set(x, y, rows[y][x][0], rows[y][x][1], rows[y][x][2]);
    return picture;
}

// A picture of one row, given as rgb565 values.
MemoryPicture Rgb565Row(std::initializer_list<std::uint16_t> values, std::uint32_t height = 1) {
    MemoryPicture picture(static_cast<std::uint32_t>(values.size()), height);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint32_t x = 0;
        for (std::uint16_t v : values)
            picture.Set(x++, y, static_cast<std::uint8_t>(v >> 11 << 3), static_cast<std::uint8_t>((v >> 5 & 63) << 2),
                        static_cast<std::uint8_t>((v & 31) << 3));
    }
    return picture;
}

// Eight colours no step reaches from another, a row of black, and the eight again.
MemoryPicture ReplayedRow() {
    MemoryPicture picture = Rgb565Row({0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF81F, 0x07FF, 0xFFE0, 0x8410}, 3);
    for (std::uint32_t x = 0; x < 8; ++x) picture.Set(x, 1, 0, 0, 0);
    return picture;
}

struct EncodedCase {
    const char* name;
    MemoryPicture picture;
    PixelLayout layout;
    bool blueFirst;
    Bytes stream;
};

TEST(CompressedStream, writes_the_bytes_of_small_pictures) {
    MemoryPicture flat(200, 2);  // each row 130 black then 70 white pixels
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 130; x < 200; ++x) flat.Set(x, y, 255, 255, 255);
    // clang-format off
    const EncodedCase cases[] = {
        // A literal, a run of two from it, a literal; the whole row above; a literal of two, two above.
        {"rgb565", FourByThree(), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 2, 2, 0, 0, 3, 0, 4,
          0x00, 0xF8, 0x00,  0xC1,  0x00, 0x00, 0x1F,  0xE3,  0x01, 0x07, 0xE0, 0xFF, 0xFF,  0xE1}},
        {"rgb666 blue first", FourByThree(), PixelLayout::Rgb666, true,
         {'V', 'R', 'L', 'E', 2, 0, 1, 0, 3, 0, 4,
          0x00, 0, 0, 63,  0xC1,  0x00, 63, 0, 0,  0xE3,  0x01, 0, 63, 0, 63, 63, 63,  0xE1}},
        // A long run from the black before the picture, a literal, a long run, a long copy from above.
        {"long counts", flat, PixelLayout::Rgb565Le, false,
         {'V', 'R', 'L', 'E', 2, 3, 0, 0, 2, 0, 200,  0xDF, 98,  0x00, 0xFF, 0xFF,  0xDF, 37,  0xEF, 184}},
        // Green and blue up by one each pixel: four small steps, two a byte.
        {"small steps", Rgb565Row({0x0021, 0x0042, 0x0063, 0x0084}), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 2, 2, 0, 0, 1, 0, 4,  0x43, 0x99, 0x99}},
        // Red +3, green +3, blue +1 from black: one step byte.
        {"step", Rgb565Row({0x1861}), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 2, 2, 0, 0, 1, 0, 1,  0x80, 0xFF}},
        // Three colours, then the same three again, matched three pixels back.
        {"match", Rgb565Row({0xF800, 0x07E0, 0x001F, 0xF800, 0x07E0, 0x001F}), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 2, 2, 0, 0, 1, 0, 6,  0x02, 0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F,  0xF1, 0x00, 0x03}},
        // Three equal rows: a literal of two, then the rest of the second row and one row more as above.
        {"same rows", Rgb565Row({0xF800, 0x07E0}, 3), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 2, 2, 0, 0, 3, 0, 2,  0x01, 0xF8, 0x00, 0x07, 0xE0,  0xF8, 0x01}},
        // Eight colours; black (a literal and a run); the eight again, as the first row's literal
        // replayed: its 17 bytes at offset 11, 21 bytes back from offset 32.
        {"replay", ReplayedRow(), PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 3, 2, 0, 0, 3, 0, 8,
          0x07, 0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F, 0xFF, 0xFF, 0xF8, 0x1F, 0x07, 0xFF, 0xFF, 0xE0, 0x84, 0x10,
          0x00, 0x00, 0x00, 0xC6,  0xAF, 0x01, 0x00, 0x15}},
        // Four colours three times each, no two neighbours alike twice: a table of them (equally
        // often, so the higher number first) and every pixel by its index.
        {"table", Rgb565Row({0xF800, 0x07E0, 0x001F, 0xFFFF, 0x07E0, 0xF800, 0xFFFF, 0x001F, 0xF800, 0x001F, 0x07E0,
                             0xFFFF}),
         PixelLayout::Rgb565, false,
         {'V', 'R', 'L', 'E', 3, 2, 8, 0, 1, 0, 12,  3, 0xFF, 0xFF, 0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F,
          0xBB, 1, 2, 3, 0, 2, 1, 0, 3, 1, 3, 2, 0}},
    };
    // clang-format on
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encoded(c.picture, c.layout, c.blueFirst), c.stream);
    }
}

// Flat panels, a few runs, rows repeating with a change, and noise, so every operation is used.
MemoryPicture Patterned(std::uint32_t width, std::uint32_t height) {
    MemoryPicture picture(width, height);
    std::mt19937 random(width * 7919 + height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t noise = static_cast<std::uint8_t>(random());
            if (y % 4 == 1 && x % 17 != 0)
                std::copy_n(&picture.rgb[3 * (std::size_t{y - 1} * width + x)], 3,
                            &picture.rgb[3 * (std::size_t{y} * width + x)]);
            else if ((x + y) % 11 < 3)
                picture.Set(x, y, noise, static_cast<std::uint8_t>(noise * 3), 200);
            else
                picture.Set(x, y, static_cast<std::uint8_t>(x / 5 * 40), 100, static_cast<std::uint8_t>(y / 3 * 60));
        }
    return picture;
}

// Lines of the same words in smoothed shades on a flat ground, each line shifted: rows that replay
// rows further up, and shades a table holds.
MemoryPicture Lettered(std::uint32_t width, std::uint32_t height) {
    MemoryPicture picture(width, height);
    const std::uint8_t glyph[7] = {0x0E, 0x11, 0x1F, 0x11, 0x11, 0x0A, 0x04};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t line = y / 10, gy = y % 10, gx = (x + line * 3) % 7;
            const bool ink = gy < 7 && gx < 5 && (glyph[gy] >> (4 - gx) & 1) != 0;
            const std::uint8_t shade = static_cast<std::uint8_t>(ink ? 230 - 40 * ((x + gy) % 3) : 20);
            picture.Set(x, y, shade, shade, static_cast<std::uint8_t>(shade / 2 + 40));
        }
    return picture;
}

// Hands out one to three bytes from any offset, as storage read in small blocks does.
std::size_t ReadSome(void* context, std::size_t offset, std::uint8_t* buffer, std::size_t count) {
    const Bytes& stream = *static_cast<const Bytes*>(context);
    if (offset >= stream.size()) return 0;
    const std::size_t n = std::min({count, stream.size() - offset, offset % 3 + 1});
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
    return n;
}

TEST(CompressedStream, decodes_to_the_layout_bytes_in_every_layout) {
    const std::pair<std::uint32_t, std::uint32_t> sides[] = {{300, 1}, {1, 300}, {7, 5}, {131, 9}, {90, 40}};
    for (const LayoutDescription& row : kPixelLayouts)
        for (bool blueFirst : {false, true})
            for (const auto& [width, height] : sides)
                for (const bool lettered : {false, true})
                    for (const bool fromReader : {false, true}) {
                        const PixelLayout layout = row.layout;
                        SCOPED_TRACE(testing::Message()
                                     << static_cast<int>(layout) << " bgr " << blueFirst << " " << width << "x"
                                     << height << " lettered " << lettered << " reader " << fromReader);
                        const MemoryPicture picture = lettered ? Lettered(width, height) : Patterned(width, height);
                        Bytes stream = Encoded(picture, layout, blueFirst);
                        // The lettered lines need what version 3 added.
                        if (lettered && height == 40) {
                            EXPECT_EQ(stream[4], 3);
                        }
                        vandrel_decoder d;
                        ASSERT_EQ(fromReader ? vandrel_decode_open_reader_at(&d, ReadSome, &stream)
                                             : vandrel_decode_open(&d, stream.data(), stream.size()),
                                  0);
                        ASSERT_EQ(d.width, width);
                        ASSERT_EQ(d.height, height);
                        ASSERT_EQ(d.blue_first, blueFirst ? 1 : 0);
                        Bytes row(std::size_t{BytesPerPixel(layout)} * width), expected(row.size());
                        for (std::uint32_t y = 0; y < height; ++y) {
                            ASSERT_EQ(vandrel_decode_row(&d, row.data()), 0);
                            LayoutPixelBytes(layout, blueFirst, &picture.rgb[3 * std::size_t{y} * width], width,
                                             expected.data());
                            ASSERT_EQ(row, expected) << "row " << y;
                        }
                        EXPECT_EQ(vandrel_decode_row(&d, row.data()), VANDREL_DECODE_E_DONE);
                    }
}

// Lines of words, then noise of more than the 64 KiB a replay reaches back, then the same lines: the
// words below may replay only what lies within reach, and come back exact.
TEST(CompressedStream, replays_reach_no_further_than_their_distance) {
    const std::uint32_t width = 200, height = 260;
    const MemoryPicture words = Lettered(width, 40);
    MemoryPicture picture(width, height);
    std::mt19937 random(9);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool noise = y >= 40 && y < 220;
            const std::uint8_t* p = &words.rgb[3 * (std::size_t{y % 40} * width + x)];
            if (noise)
                picture.Set(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), 9);
            else
                picture.Set(x, y, p[0], p[1], p[2]);
        }
    const Bytes stream = Encoded(picture, PixelLayout::Rgb565, false);
    ASSERT_GT(stream.size(), 70000u);
    vandrel_decoder d;
    ASSERT_EQ(vandrel_decode_open(&d, stream.data(), stream.size()), 0);
    Bytes row(2 * width), expected(row.size());
    for (std::uint32_t y = 0; y < height; ++y) {
        ASSERT_EQ(vandrel_decode_row(&d, row.data()), 0) << "row " << y;
        LayoutPixelBytes(PixelLayout::Rgb565, false, &picture.rgb[3 * std::size_t{y} * width], width, expected.data());
        ASSERT_EQ(row, expected) << "row " << y;
    }
}

TEST(CompressedStream, never_larger_than_the_raw_bound) {
    const std::uint32_t width = 150, height = 20;
    MemoryPicture flat(width, height), gradient(width, height), noise(width, height);
    std::mt19937 random(5);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            flat.Set(x, y, 10, 20, 30);
            gradient.Set(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 12), 90);
            noise.Set(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), 7);
        }
    for (const MemoryPicture* picture : {&flat, &gradient, &noise})
        for (PixelLayout layout : {PixelLayout::Rgb666, PixelLayout::Rgb565}) {
            const unsigned bpp = BytesPerPixel(layout);
            const std::size_t pixels = std::size_t{width} * height;
            Bytes raw(bpp * pixels);
            LayoutPixelBytes(layout, false, picture->rgb.data(), static_cast<std::uint32_t>(pixels), raw.data());
            const std::size_t size = Encoded(*picture, layout, false).size() - VANDREL_STREAM_HEADER_SIZE;
            // Literals of up to 319 pixels, with two bytes of count, within each row.
            EXPECT_LE(size, raw.size() + 2 * height * ((width + 318) / 319));
        }
}

}  // namespace
