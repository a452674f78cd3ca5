// The own PNG reader on 16-bit channels written by hand: each channel is rounded to 8 bits by the
// PNG standard's rule (v x 255 / 65535, to the nearest), not cut to its high byte.
#include <gtest/gtest.h>

#include "png_file.h"
#include "readers/png_bmp_readers.h"
#include "test_files.h"

namespace {

TEST(PngDepth, sixteen_bit_channels_are_rounded_not_cut) {
    // Each 16-bit value, high byte first, and what it rounds to (its high byte differs in the first three).
    const struct {
        std::uint16_t value;
        std::uint8_t rounded;
    } channels[] = {{0x00FF, 1}, {0xFF00, 254}, {0x01C0, 2}, {0xFFFF, 255}, {0x0000, 0}, {0x8000, 128}};
    Bytes pixels, expected;
    for (const auto& channel : channels) {
        pixels.push_back(static_cast<std::uint8_t>(channel.value >> 8));
        pixels.push_back(static_cast<std::uint8_t>(channel.value));
        expected.push_back(channel.rounded);
    }
    ScratchDir dir;
    const std::string path = dir.file("deep.png");
    WriteFileBytes(path, PngFile(2, 1, 16, 2, pixels.size(), pixels));  // 2 x 1, 16-bit RGB
    const std::optional<LoadedPicture> loaded = ReadPngOrBmp(path, BitmapInvalidFile, DecodeSettings{});
    ASSERT_TRUE(loaded && loaded->picture);
    Bytes rgb(6);
    loaded->picture->ReadRun(0, 0, 2, rgb.data());
    EXPECT_EQ(rgb, expected);
}

}  // namespace
