// The pixels of the BMPs described by bmp_layout.h: each field of n bits scaled to 8 as
// v * 255 / (2^n - 1), rounded; palette indices looked up; alpha laid over the background or kept.
#include "bmp_read.h"

#include <array>
#include <vector>

#include "bmp_layout.h"
#include "file_offsets.h"

namespace {

// The all-zero default is the black that DecodeIndexRow gives to any index past the palette.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Callers must pass a field with bits above 0, or largest is 0 and the division fails. Adding half
// of largest before dividing rounds to nearest: a 5-bit value of 16 gives (16 * 255 + 15) / 31 =
// 132. The 64-bit arithmetic keeps a 32-bit field times 255 from overflowing.
std::uint8_t Scale(std::uint32_t pixel, const BitField& field) {
    const std::uint64_t value = (pixel & field.mask) >> field.shift;
    const std::uint64_t largest = (std::uint64_t{1} << field.bits) - 1u;
    return static_cast<std::uint8_t>((value * 255u + largest / 2u) / largest);
}

void DecodeFieldRow(const std::uint8_t* bytes, const BmpLayout& layout, RgbColour background, std::uint8_t* row,
                    std::uint8_t* kept) {
    // Only depths 16, 24 and 32 reach this function, so each pixel is 2, 3 or 4 bytes, assembled
    // little-endian into pixel.
    const std::uint32_t pixelBytes = layout.depth / 8u;
    const BitField* fields = layout.fields;
    for (std::uint32_t x = 0; x < layout.width; ++x, bytes += pixelBytes, row += 3) {
        std::uint32_t pixel = 0;
        for (std::uint32_t i = 0; i < pixelBytes; ++i) pixel |= std::uint32_t{bytes[i]} << (8u * i);
        const auto channel = [pixel](const BitField& field) -> std::uint8_t {
            return field.bits == 0 ? 0 : Scale(pixel, field);
        };
        // A field with no mask reads as 0, except alpha, which reads as 255, fully opaque. When
        // the picture has an alpha row, the entry for this pixel is handed to PutPixel.
        const std::uint8_t alpha = fields[3].bits == 0 ? 255 : Scale(pixel, fields[3]);
        PutPixel(row, kept ? kept + x : nullptr, channel(fields[0]), channel(fields[1]), channel(fields[2]), alpha,
                 background);
    }
}

void DecodeIndexRow(const std::uint8_t* bytes, const BmpLayout& layout, const std::vector<Rgb>& palette,
                    std::uint8_t* row) {
    // At depth 4 a byte holds two indices and mask is 0xF. For x = 3, the byte is 1 and the shift
    // is (2 - 1 - 1) * 4 = 0, which is the low nibble.
    const std::uint32_t perByte = 8u / layout.depth;
    const std::uint32_t mask = (1u << layout.depth) - 1u;
    for (std::uint32_t x = 0; x < layout.width; ++x, row += 3) {
        // The leftmost pixel is in the highest bits.
        const std::uint32_t shift = (perByte - 1u - x % perByte) * layout.depth;
        const std::uint32_t index = (bytes[x / perByte] >> shift) & mask;
        // PlacePalette may keep fewer entries than 2^depth when the pixel data starts early, so
        // out-of-range indices are possible here.
        const Rgb colour = index < palette.size() ? palette[index] : Rgb{};
        row[0] = colour.red;
        row[1] = colour.green;
        row[2] = colour.blue;
    }
}

// Entries are blue, green, red (and one byte unused in the four-byte ones).
bool ReadPalette(std::FILE* file, const BmpLayout& layout, std::vector<Rgb>& palette) {
    // Entries are 3 bytes after the 12-byte header and 4 bytes otherwise. The 4-byte array holds
    // either size, and the fourth byte is never read.
    if (!SeekFile(file, layout.paletteStart, SEEK_SET)) return false;
    palette.resize(layout.paletteEntries);
    for (Rgb& entry : palette) {
        std::array<std::uint8_t, 4> bytes{};
        if (std::fread(bytes.data(), 1, layout.paletteEntryBytes, file) != layout.paletteEntryBytes) return false;
        entry = Rgb{bytes[2], bytes[1], bytes[0]};
    }
    return true;
}

LoadedPicture DecodePixels(std::FILE* file, const BmpLayout& layout, BitmapStatus moduleStatus,
                           const DecodeSettings& settings) {
    std::vector<Rgb> palette;
    // Depths of 8 and below are exactly the paletted ones that ReadBmpLayout accepts.
    if (layout.depth <= 8 && !ReadPalette(file, layout, palette))
        return Refused(LoadFailure::EndsEarly, moduleStatus, "its palette is cut off");
    std::unique_ptr<RgbPicture> picture = RgbPicture::Create(layout.width, layout.height, settings.keepAlpha);
    if (!picture) return Refused(LoadFailure::OutOfMemory, moduleStatus, {});
    // rowBytes includes the padding to a multiple of 4 bytes, so each fread of this size lands at
    // the start of the next stored row.
    std::vector<std::uint8_t> bytes(layout.rowBytes);
    if (!SeekFile(file, layout.dataOffset, SEEK_SET))
        return Refused(LoadFailure::EndsEarly, moduleStatus, "its pixel data is cut off");
    for (std::uint32_t stored = 0; stored < layout.height; ++stored) {
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return Refused(LoadFailure::EndsEarly, moduleStatus, "its pixel data is cut off");
        // Bottom-up files store the last row first: with a height of 10, stored row 0 goes to y =
        // 9.
        const std::uint32_t y = layout.topDown ? stored : layout.height - 1u - stored;
        std::uint8_t* row = picture->Row(y);
        if (layout.depth <= 8)
            DecodeIndexRow(bytes.data(), layout, palette, row);
        else
            DecodeFieldRow(bytes.data(), layout, settings.background, row, picture->AlphaRow(y));
    }
    return Loaded(std::move(picture), moduleStatus);
}

}  // namespace

std::optional<LoadedPicture> ReadBmp(std::FILE* file, std::uint64_t length, BitmapStatus moduleStatus,
                                     const DecodeSettings& settings) {
    const auto read = ReadBmpLayout(file, length);
    // NotMine gives no result at all, unlike a refusal, which carries a failure and its reason.
    if (std::holds_alternative<NotMine>(read)) return std::nullopt;
    if (const auto* refusal = std::get_if<BmpRefusal>(&read))
        return Refused(refusal->endsEarly ? LoadFailure::EndsEarly : LoadFailure::Unreadable, moduleStatus,
                       refusal->reason);
    const BmpLayout& layout = std::get<BmpLayout>(read);
    // The palette and one row of the file are held beside the picture.
    LoadedPicture checked =
        CheckSides(layout.width, layout.height, layout.rowBytes + 256u * sizeof(Rgb), moduleStatus, settings);
    // A failure from CheckSides is returned before the palette or any pixels are read.
    if (checked.failure != LoadFailure::None) return checked;
    return DecodePixels(file, layout, moduleStatus, settings);
}
