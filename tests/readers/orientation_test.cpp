// The orientation tag of every kind that carries one in EXIF: PNG's eXIf chunk (the own reader) and
// WebP's EXIF chunk (through Qt), each of the eight tags on a 3 x 2 picture, pixels worked out by hand.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <string>

#include "png_file.h"
#include "readers/png_bmp_readers.h"
#include "test_files.h"

namespace {

// The stored picture, 3 x 2: pixel n (0 to 5, row by row) is red 40n + 10, green 40n + 11, blue 40n + 12.
constexpr int kWidth = 3, kHeight = 2;
Bytes Colour(int n) {
    return {static_cast<std::uint8_t>(40 * n + 10), static_cast<std::uint8_t>(40 * n + 11),
            static_cast<std::uint8_t>(40 * n + 12)};
}

// A little-endian EXIF block whose first directory holds the orientation `tag` alone.
Bytes Exif(std::uint8_t tag) {
    return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, tag, 0, 0, 0, 0, 0, 0, 0};
}

// An 8-bit RGB PNG of the stored picture with an eXIf chunk before its pixels.
Bytes TaggedPng(std::uint8_t tag) {
    Bytes pixels;
    for (int n = 0; n < kWidth * kHeight; ++n) pixels = Join(pixels, Colour(n));
    return PngFile(kWidth, kHeight, 8, 2, 3 * kWidth, pixels, {PngChunk("eXIf", Exif(tag))});
}

// A lossless WebP of the stored picture in the extended layout: VP8X (flags: EXIF), the pixels, EXIF.
Bytes TaggedWebp(std::uint8_t tag) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int n = 0; n < kWidth * kHeight; ++n) {
        const Bytes c = Colour(n);
        image.setPixel(n % kWidth, n / kWidth, qRgb(c[0], c[1], c[2]));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "webp", 100));
    const Bytes simple(buffer.data().begin(), buffer.data().end());
    const Bytes pixels(simple.begin() + 12, simple.end());  // the chunks after "RIFF", size, "WEBP"
    Bytes body{'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0x08, 0, 0, 0, kWidth - 1, 0, 0, kHeight - 1, 0, 0};
    body = Join(body, pixels);
    const Bytes exif = Exif(tag);
    body = Join(body, {'E', 'X', 'I', 'F', static_cast<std::uint8_t>(exif.size()), 0, 0, 0});
    body = Join(body, exif);
    Bytes riff{'R', 'I', 'F', 'F'};
    PutLe32(riff, static_cast<std::uint32_t>(body.size()));
    return Join(riff, body);
}

// Every pixel, top row first, or nothing when the picture did not load.
Bytes Pixels(const LoadedPicture& loaded) {
    if (!loaded.picture) return {};
    const Picture& picture = *loaded.picture;
    Bytes rgb(3u * picture.Width() * picture.Height());
    for (std::uint32_t y = 0; y < picture.Height(); ++y)
        picture.ReadRun(0, y, picture.Width(), rgb.data() + 3u * y * picture.Width());
    return rgb;
}

// The stored pixels 0 to 5 as each tag shows them, rows top first: 3 x 2 for tags 1 to 4, 2 x 3 after.
const std::vector<int> kShown[9] = {
    {},
    {0, 1, 2, 3, 4, 5},  // 1: as stored
    {2, 1, 0, 5, 4, 3},  // 2: mirrored left to right
    {5, 4, 3, 2, 1, 0},  // 3: half a turn
    {3, 4, 5, 0, 1, 2},  // 4: mirrored top to bottom
    {0, 3, 1, 4, 2, 5},  // 5: rows become columns
    {3, 0, 4, 1, 5, 2},  // 6: a quarter turn clockwise
    {5, 2, 4, 1, 3, 0},  // 7: rows become columns, both reversed
    {2, 5, 1, 4, 0, 3},  // 8: a quarter turn anticlockwise
};

Bytes Expected(const std::vector<int>& order) {
    Bytes rgb;
    for (const int n : order) rgb = Join(rgb, Colour(n));
    return rgb;
}

TEST(Orientation, every_kind_with_an_exif_tag_turns_alike_unless_ignored) {
    const ScratchDir dir;
    for (std::uint8_t tag = 1; tag <= 8; ++tag) {
        for (const bool apply : {true, false}) {
            DecodeSettings settings;
            settings.applyOrientation = apply;
            const Bytes expected = Expected(kShown[apply ? tag : 1]);
            const std::string png = dir.file("tagged.png"), webp = dir.file("tagged.webp");
            WriteFileBytes(png, TaggedPng(tag));
            WriteFileBytes(webp, TaggedWebp(tag));
            const std::optional<LoadedPicture> ownPng = ReadPngOrBmp(png, BitmapInvalidFile, settings);
            ASSERT_TRUE(ownPng.has_value());
            EXPECT_EQ(Pixels(*ownPng), expected) << "PNG, tag " << int{tag} << (apply ? "" : " ignored");
            const LoadedPicture qtWebp = DecodeWithQt(webp, BitmapInvalidFile, settings);
            EXPECT_EQ(Pixels(qtWebp), expected)
                << "WebP, tag " << int{tag} << (apply ? "" : " ignored") << ": " << qtWebp.facts.decoderReason;
            const std::uint32_t width = tag >= 5 && apply ? kHeight : kWidth;
            EXPECT_EQ(ownPng->facts.width, width) << "PNG, tag " << int{tag};
            EXPECT_EQ(qtWebp.facts.width, width) << "WebP, tag " << int{tag};
        }
    }
}

}  // namespace
