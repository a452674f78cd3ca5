// The orientation tag from a TIFF structure: a TIFF file itself, or the EXIF segment (APP1) of a JPEG.
#include "exif_orientation.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The first directory's orientation entry, within `tiff` (byte order mark, 42, directory offset).
unsigned TiffOrientation(const std::uint8_t* tiff, std::size_t size) {
    if (size < 8) return 0;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 0;
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1]);
    };
    const auto u32 = [&](std::size_t at) {
        return little ? std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16
                      : std::uint32_t{u16(at)} << 16 | std::uint32_t{u16(at + 2)};
    };
    if (u16(2) != 42) return 0;
    const std::uint32_t directory = u32(4);
    if (directory > size - 2) return 0;
    const unsigned entries = u16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2u + 12u * i;
        if (entry + 12 > size) return 0;
        // SHORT, one value, kept in the entry itself.
        if (u16(entry) == 274 && u16(entry + 2) == 3 && u32(entry + 4) == 1) {
            const unsigned tag = u16(entry + 8);
            return tag >= 1 && tag <= 8 ? tag : 0;
        }
    }
    return 0;
}

// The EXIF segment among the JPEG's segments before its first scan.
unsigned JpegOrientation(const std::vector<std::uint8_t>& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned marker = jpeg[at + 1];
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (marker == 0xDA || length < 2) return 0;  // the scan starts: no tag came before it
        const std::uint8_t* data = jpeg.data() + at + 4;
        const std::size_t available = std::min(length - 2, jpeg.size() - at - 4);
        if (marker == 0xE1 && available >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0)
            return TiffOrientation(data + 6, available - 6);
        at += 2 + length;
    }
    return 0;
}

}  // namespace

unsigned OrientationTag(std::FILE* file) {
    // The EXIF segment is at most 64 KiB and comes first among a JPEG's segments; a TIFF's first
    // directory is usually near its start.
    std::vector<std::uint8_t> start(1u << 17);
    if (std::fseek(file, 0, SEEK_SET) != 0) return 0;
    start.resize(std::fread(start.data(), 1, start.size(), file));
    if (start.size() >= 2 && start[0] == 0xFF && start[1] == 0xD8) return JpegOrientation(start);
    return TiffOrientation(start.data(), start.size());
}
