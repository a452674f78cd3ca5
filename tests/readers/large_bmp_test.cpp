// The own BMP reader on files past 2 GiB, sparse on disk: lengths and offsets that a 32-bit long
// cannot hold, measured and sought in 64 bits.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "readers/png_bmp_readers.h"
#include "test_files.h"

namespace {

// A 124-byte header (which the bitmap module leaves to the own reader) of 24 bits, over the 54 bytes
// every header shares.
Bytes Header124(std::uint32_t width, std::uint32_t height, std::uint32_t dataOffset) {
    Bytes header = BmpHeader({.dataOffset = dataOffset, .width = width, .height = height, .headerSize = 124});
    header.resize(14 + 124, 0);
    return header;
}

}  // namespace

TEST(LargeBmp, files_past_2_gib_are_measured_and_sought_in_64_bits) {
    struct Row {
        const char* name;
        Bytes header;
        std::uintmax_t length;  // the pixel (8, 16, 252) is written at its last 4 bytes
        LoadFailure failure;
        std::string reason;
    };
    const Row rows[] = {
        // 32768 x 32768 pixels: 3 GiB after the headers, over the default memory limit once measured.
        {"whole", Header124(32768, 32768, 138), 0xC000008Au, LoadFailure::OverMemoryLimit, ""},
        {"one byte short", Header124(32768, 32768, 138), 0xC0000089u, LoadFailure::EndsEarly,
         "its pixel data needs 3221225610 bytes, the file has 3221225609"},
        // One pixel, 2.25 GiB into the file.
        {"far pixel", Header124(1, 1, 0x90000000u), 0x90000004u, LoadFailure::None, ""},
    };
    const ScratchDir dir;
    const std::string path = dir.file("large.bmp");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFileBytes(path, row.header);
        std::filesystem::resize_file(path, row.length - 4);
        std::FILE* file = std::fopen(path.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        const std::uint8_t pixel[4] = {252, 16, 8, 0};
        EXPECT_EQ(std::fwrite(pixel, 1, 4, file), 4u);
        std::fclose(file);
        const std::optional<LoadedPicture> read = ReadPngOrBmp(path, BitmapUnsupported, {});
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->failure, row.failure);
        EXPECT_EQ(read->facts.decoderReason, row.reason);
        if (row.failure == LoadFailure::None) {
            std::uint8_t rgb[3] = {};
            read->picture->ReadRun(0, 0, 1, rgb);
            EXPECT_EQ(Bytes(rgb, rgb + 3), (Bytes{8, 16, 252}));
        }
    }
}
