// RIFF chunks: a four-letter type, a little-endian 32-bit length, the data, a pad byte to an even
// length.
#include "webp_orientation.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "exif_orientation.h"
#include "file_offsets.h"

namespace {

// EXIF blocks of JPEG files, from which WebP's are copied, cannot be longer; the tag sits in the
// first directory, near the start, in any case.
constexpr std::uint32_t kLargestExifRead = 64 * 1024;

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

std::optional<Turn> WebpOrientation(std::FILE* file) {
    std::uint8_t head[12];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head)
        return std::nullopt;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0) return std::nullopt;
    // Every step moves forward by at least a chunk header, so the walk ends with the file.
    for (;;) {
        std::uint8_t chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk) return std::nullopt;
        const std::uint32_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "EXIF", 4) == 0) {
            std::vector<std::uint8_t> block(length < kLargestExifRead ? length : kLargestExifRead);
            if (std::fread(block.data(), 1, block.size(), file) != block.size()) return std::nullopt;
            return ExifOrientation(block.data(), block.size());
        }
        if (!SeekFile(file, std::uint64_t{length} + (length & 1u), SEEK_CUR)) return std::nullopt;
    }
}
