// The EXIF block of a JPEG (its APP1 segment) or a TIFF (the file itself), read by the readers' own
// EXIF reader.
#include "file_orientation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "exif_orientation.h"

namespace {

// The EXIF segment among the JPEG's segments before its first scan.
Turn JpegOrientation(const std::vector<std::uint8_t>& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const unsigned marker = jpeg[at + 1];
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (marker == 0xDA || length < 2) return {};  // the scan starts: no tag came before it
        const std::uint8_t* data = jpeg.data() + at + 4;
        const std::size_t available = std::min(length - 2, jpeg.size() - at - 4);
        if (marker == 0xE1 && available >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0)
            return ExifOrientation(data, available).value_or(Turn{});
        at += 2 + length;
    }
    return {};
}

}  // namespace

Turn FileOrientation(std::FILE* file) {
    // The EXIF segment is at most 64 KiB and comes first among a JPEG's segments; a TIFF's first
    // directory is usually near its start.
    std::vector<std::uint8_t> start(std::size_t{1} << 17);
    if (std::fseek(file, 0, SEEK_SET) != 0) return {};
    start.resize(std::fread(start.data(), 1, start.size(), file));
    if (start.size() >= 2 && start[0] == 0xFF && start[1] == 0xD8) return JpegOrientation(start);
    const bool tiff =
        start.size() >= 4 && (std::memcmp(start.data(), "II*\0", 4) == 0 || std::memcmp(start.data(), "MM\0*", 4) == 0);
    return tiff ? ExifOrientation(start.data(), start.size()).value_or(Turn{}) : Turn{};
}
