// A tiny reader of EXIF's TIFF structure: the byte order, the first directory, its orientation entry.
#include "exif_orientation.h"

#include <cstring>

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Values 1 to 8: as stored, mirrored left to right, half a turn, mirrored top to bottom, rows as
// columns, a quarter turn clockwise, rows as columns both reversed, a quarter turn anticlockwise.
constexpr Turn kTurns[8] = {{},           kMirrorLeftRight,   kClockwise180, kMirrorTopBottom, {true, false, false},
                            kClockwise90, {true, true, true}, kClockwise270};

struct Reader {
    const std::uint8_t* bytes;
    std::size_t size;
    bool bigEndian;

    std::uint32_t At(std::size_t offset, int width) const {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t byte = bytes[offset + static_cast<std::size_t>(i)];
            value |= bigEndian ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        return value;
    }
};

}  // namespace

std::optional<Turn> ExifOrientation(const std::uint8_t* block, std::size_t size) {
    if (size >= 6 && std::memcmp(block, "Exif\0\0", 6) == 0) block += 6, size -= 6;
    if (size < 8) return std::nullopt;
    const bool little = std::memcmp(block, "II*\0", 4) == 0, big = std::memcmp(block, "MM\0*", 4) == 0;
    if (!little && !big) return std::nullopt;
    const Reader reader{block, size, big};
    const std::uint64_t directory = reader.At(4, 4);
    if (directory + 2 > size) return std::nullopt;
    const std::uint32_t entries = reader.At(static_cast<std::size_t>(directory), 2);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = directory + 2 + 12u * std::uint64_t{i};
        if (entry + 12 > size) return std::nullopt;
        const auto at = static_cast<std::size_t>(entry);
        if (reader.At(at, 2) != kOrientationTag) continue;
        if (reader.At(at + 2, 2) != kShortType || reader.At(at + 4, 4) < 1) return std::nullopt;
        const std::uint32_t value = reader.At(at + 8, 2);
        if (value < 1 || value > 8) return std::nullopt;
        return kTurns[value - 1];
    }
    return std::nullopt;
}
