// Cross-check of the reader against an independent decoder: BMP files written by Qt's QImage must
// load with the very pixels QImage reports.
#include <gtest/gtest.h>

#include <QImage>

#include "bitmap/bitmap.h"
#include "qimage_compare.h"
#include "test_files.h"

namespace {

// Loads the file with this module's reader and requires the given depth and no pixel differing
// from the reference; a failed ASSERT here returns from this helper only, so the caller's loop
// goes on to the next width.
void ExpectSamePixels(const QImage& reference, const std::string& path, std::uint16_t depth) {
    const BitmapImagePtr image(ReadBitmapFile(path.c_str()));
    ASSERT_NE(image, nullptr) << BitmapStatusText();
    EXPECT_EQ(BitmapDepth(image.get()), depth);
    EXPECT_EQ(PixelsDifferingFromQt(image.get(), reference), 0);
}

// Widths 1..5 exercise every amount of row padding.
QImage Gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y) & 0xFF, (y * 53 + 7) & 0xFF, (x * y * 11) & 0xFF));
    return picture;
}

}  // namespace

TEST(BitmapReadQimage, twenty_four_bit_files_match) {
    ScratchDir dir;
    // At 3 bytes a pixel, widths 1 to 5 give rows of 3, 6, 9, 12 and 15 bytes, stored as 4, 8, 12,
    // 12 and 16, so 1, 2, 3, 0 and 1 fill bytes per row.
    for (int width = 1; width <= 5; ++width) {
        const QImage picture = Gradient(width, 7);
        const std::string path = dir.file("rgb" + std::to_string(width) + ".bmp");
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
        // The reference is QImage's own decoding of the saved file, so both decoders read exactly
        // the same bytes.
        ExpectSamePixels(QImage(QString::fromStdString(path)), path, 24);
    }
}

TEST(BitmapReadQimage, eight_bit_files_with_a_full_colour_table_match) {
    ScratchDir dir;
    // 13 one-byte pixels make rows of 13 bytes padded to 16, so every row carries 3 fill bytes.
    QImage picture(13, 6, QImage::Format_Indexed8);
    QList<QRgb> table;
    // All 256 entries are set and differ, so a reader that misplaces an index or an entry picks a
    // visibly wrong colour.
    for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, 255 - i, (i * 7) & 0xFF));
    picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, static_cast<uint>((x * 19 + y * 41) & 0xFF));
    const std::string path = dir.file("indexed.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
    // Here the reference is the in-memory picture rather than a reload of the file.
    ExpectSamePixels(picture, path, 8);
}
