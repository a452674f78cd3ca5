// Size queries, pixel and palette reads, status texts and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "bitmap/bitmap.h"
#include "test_files.h"

namespace {

// A 3 x 2 picture stored bottom-up with 12-byte rows. Each pixel's blue byte is unique, so a read of
// the wrong pixel shows. Depth 8 gets a palette where entry i is blue i, green 100 + i, red 200 - i.
BitmapImagePtr LoadSmall(std::uint16_t depth) {
    // Because it is static, one scratch directory serves every call for the whole test program;
    // each depth writes its own file name.
    static ScratchDir dir;
    // For 24 bits, a row of 3 pixels takes 9 bytes, padded to 12; for 32 bits it takes exactly 12.
    const std::uint32_t stride = 12;
    // The declared image size is 2 rows of 12 bytes, 24 bytes.
    Bytes file = BmpHeader({.width = 3, .height = 2, .bitsPerPixel = depth, .imageSize = 2 * stride});
    if (depth == 8) {
        // The palette is written between the header and the pixels as 4-byte entries: blue, green,
        // red, then 0xEE. Values wrap in a byte, so entry 255 has green 355 - 256 = 99 and red 200
        // - 255 + 256 = 201.
        for (int i = 0; i < 256; ++i) {
            file.insert(file.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                                     static_cast<std::uint8_t>(200 - i), 0xEE});
        }
    }
    // Pixel byte k holds 10 + k, so every expected value can be read off its offset: byte 15 holds
    // 25.
    for (std::uint8_t i = 0; i < 2 * stride; ++i) file.push_back(static_cast<std::uint8_t>(10 + i));
    const std::string path = dir.file("small" + std::to_string(depth) + ".bmp");
    WriteFileBytes(path, file);
    // The image is owned by the smart pointer; the callers ASSERT it is not null before using it.
    return BitmapImagePtr(ReadBitmapFile(path.c_str()));
}

// The fields default to -1, so a failed read, returned as {}, never equals any byte value from 0
// to 255.
struct Rgb {
    int red = -1, green = -1, blue = -1;
};

Rgb PixelAt(const BitmapImage* image, std::uint32_t x, std::uint32_t y) {
    std::uint8_t r = 0, g = 0, b = 0;
    GetPixelRgb(image, x, y, &r, &g, &b);
    // The status is checked after the call; a refused read answers all -1 whatever the outputs
    // were left holding.
    if (LastBitmapStatus() != BitmapOk) return {};
    return {r, g, b};
}

}  // namespace

TEST(BitmapAccess, size_queries_answer_all_ones_for_no_image) {
    EXPECT_EQ(BitmapWidth(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    EXPECT_EQ(BitmapHeight(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    EXPECT_EQ(BitmapDepth(nullptr), 0xFFFFu);
    // The all-ones depth 0xFFFF reads as -1 when taken as a signed 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(BitmapDepth(nullptr)), -1);
    // The status text describes the last failure, here the one left by the BitmapDepth calls.
    EXPECT_STREQ(BitmapStatusText(), "An argument is invalid or out of range");
}

TEST(BitmapAccess, size_queries_answer_fields) {
    const BitmapImagePtr image = LoadSmall(24);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(BitmapWidth(image.get()), 3u);
    EXPECT_EQ(BitmapHeight(image.get()), 2u);
    EXPECT_EQ(BitmapDepth(image.get()), 24u);
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
    // On BitmapOk the text is a null pointer, not an empty string.
    EXPECT_EQ(BitmapStatusText(), nullptr);
}

// Rows are stored bottom-up with a stride of 12 bytes; an 8-bit pixel names its palette entry, and a
// 32-bit pixel's fourth byte is not part of its colour.
TEST(BitmapAccess, rgb_reads_answer_the_stored_colour) {
    // Each row gives one read and its expected colour. For 8 bits, palette entry 23 gives red 200
    // - 23 = 177, green 100 + 23 = 123 and blue 23.
    const struct {
        std::uint16_t depth;
        std::uint32_t x, y;
        int red, green, blue;
    } rows[] = {
        {24, 1, 0, 27, 26, 25},   // top row, stored second: byte 12 + 3 = 15
        {24, 0, 1, 12, 11, 10},   // bottom row, stored first: byte 0
        {8, 1, 0, 177, 123, 23},  // byte 12 + 1 = 13 holds 23, palette entry 23
        {32, 2, 0, 32, 31, 30},   // byte 12 + 8 = 20
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.depth << "-bit (" << row.x << ", " << row.y << ")");
        const BitmapImagePtr image = LoadSmall(row.depth);
        ASSERT_NE(image, nullptr);
        // The fourth byte of pixel (2, 0), at offset 23, is overwritten with 0x99; a reader that
        // took it into the colour would then differ from 32, 31, 30.
        if (row.depth == 32) image->pixels[12 + 8 + 3] = 0x99;
        const Rgb colour = PixelAt(image.get(), row.x, row.y);
        EXPECT_EQ((std::array{colour.red, colour.green, colour.blue}), (std::array{row.red, row.green, row.blue}));
    }
}

TEST(BitmapAccess, rgb_read_outside_writes_nothing) {
    const BitmapImagePtr image = LoadSmall(24);
    ASSERT_NE(image, nullptr);
    // The outputs are preset so that any write by a refused call shows.
    std::uint8_t r = 1, g = 2, b = 3;
    GetPixelRgb(image.get(), 3, 0, &r, &g, &b);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRgb(image.get(), 0, 2, &r, &g, &b);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRgb(image.get(), 0xFFFFFFFFu, 0xFFFFFFFFu, &r, &g, &b);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRgb(nullptr, 0, 0, &r, &g, &b);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    // None of the four refused calls wrote an output.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    // Absent outputs are skipped without error.
    GetPixelRgb(image.get(), 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
    GetPixelRgb(image.get(), 0, 0, nullptr, &g, nullptr);
    // Pixel (0, 0) lies in the top row, which is stored second: bytes 12 to 14 hold blue 22, green
    // 23 and red 24.
    EXPECT_EQ(g, 23);
}

TEST(BitmapAccess, eight_bit_index_and_palette_reads) {
    const BitmapImagePtr image = LoadSmall(8);
    ASSERT_NE(image, nullptr);
    std::uint8_t index = 0;
    GetPixelIndex(image.get(), 1, 0, &index);
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
    // Byte 12 + 1 = 13 holds 10 + 13 = 23.
    EXPECT_EQ(index, 23);

    std::uint8_t r = 0, g = 0, b = 0;
    GetPaletteColor(image.get(), 255, &r, &g, &b);
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
    EXPECT_EQ(b, 255);
    // The casts repeat the byte wrap that LoadSmall used: 355 becomes 99, and 200 - 255 becomes
    // 201.
    EXPECT_EQ(g, static_cast<std::uint8_t>(355));
    EXPECT_EQ(r, static_cast<std::uint8_t>(200 - 255));
}

// On a 24-bit image the depth is wrong, yet (3, 0) still answers BitmapInvalidArgument, so the
// coordinates are checked before the depth.
TEST(BitmapAccess, index_and_palette_reads_check_image_then_coordinates_then_depth) {
    const BitmapImagePtr image = LoadSmall(24);
    ASSERT_NE(image, nullptr);
    std::uint8_t index = 77, r = 1;
    GetPixelIndex(image.get(), 0, 0, &index);
    EXPECT_EQ(LastBitmapStatus(), BitmapTypeMismatch);
    GetPixelIndex(image.get(), 3, 0, &index);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelIndex(nullptr, 0, 0, &index);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    // A palette read on a 24-bit image is a type mismatch; only r is asked for.
    GetPaletteColor(image.get(), 0, &r, nullptr, nullptr);
    EXPECT_EQ(LastBitmapStatus(), BitmapTypeMismatch);
    EXPECT_STREQ(BitmapStatusText(), "The requested action is not compatible with the BMP's type");
    GetPaletteColor(nullptr, 0, &r, nullptr, nullptr);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    // None of the refused calls changed its output.
    EXPECT_EQ(index, 77);
    EXPECT_EQ(r, 1);
}

TEST(BitmapAccess, free_leaves_status_alone_for_no_image) {
    // This leaves BitmapInvalidArgument, which FreeBitmap(nullptr) must not overwrite.
    BitmapWidth(nullptr);
    FreeBitmap(nullptr);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    BitmapImagePtr image = LoadSmall(24);
    ASSERT_NE(image, nullptr);
    BitmapWidth(nullptr);
    // release() hands ownership to FreeBitmap so the smart pointer does not free the image a
    // second time; a real free sets BitmapOk.
    FreeBitmap(image.release());
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
}

TEST(BitmapAccess, pixel_runs_answer_what_single_reads_answer) {
    for (std::uint16_t depth : {8, 24, 32}) {
        const BitmapImagePtr image = LoadSmall(depth);
        ASSERT_NE(image, nullptr);
        for (std::uint32_t y = 0; y < 2; ++y) {
            // A run holds 3 bytes per pixel in red, green, blue order: 9 bytes for 3 pixels.
            std::uint8_t run[9] = {};
            GetPixelRunRgb(image.get(), 0, y, 3, run);
            EXPECT_EQ(LastBitmapStatus(), BitmapOk);
            for (std::uint32_t x = 0; x < 3; ++x) {
                const Rgb single = PixelAt(image.get(), x, y);
                EXPECT_EQ(run[3 * x], single.red) << depth << " " << x << "," << y;
                EXPECT_EQ(run[3 * x + 1], single.green);
                EXPECT_EQ(run[3 * x + 2], single.blue);
            }
        }
        std::uint8_t tail[6] = {};
        // A run of 2 starting at x = 1: bytes 3 to 5 of tail belong to x = 2.
        GetPixelRunRgb(image.get(), 1, 0, 2, tail);
        EXPECT_EQ(tail[3], PixelAt(image.get(), 2, 0).red);
    }
}

TEST(BitmapAccess, pixel_runs_stay_inside_the_row) {
    const BitmapImagePtr image = LoadSmall(24);
    ASSERT_NE(image, nullptr);
    // The buffer is filled with 0xAB so that any write by a refused call shows.
    std::uint8_t run[12];
    std::fill(std::begin(run), std::end(run), 0xAB);
    // Start 1 plus count 3 is 4, past the width of 3.
    GetPixelRunRgb(image.get(), 1, 0, 3, run);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRunRgb(image.get(), 0, 2, 1, run);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    // A start and count whose sum wraps around 32 bits must not pass for a short run.
    GetPixelRunRgb(image.get(), 2, 0, 0xFFFFFFFFu, run);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRunRgb(nullptr, 0, 0, 1, run);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    GetPixelRunRgb(image.get(), 0, 0, 1, nullptr);
    EXPECT_EQ(LastBitmapStatus(), BitmapInvalidArgument);
    for (std::uint8_t byte : run) EXPECT_EQ(byte, 0xAB);
    // A count of zero starting at x = 3, the width, on the last row is accepted: an empty run
    // ending at the row's end.
    GetPixelRunRgb(image.get(), 3, 1, 0, run);
    EXPECT_EQ(LastBitmapStatus(), BitmapOk);
}
