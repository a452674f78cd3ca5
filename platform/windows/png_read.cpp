// PNG on Windows, where Debian offers no libspng to cross-compile: the file's chunks checked here as
// libspng checks them on Linux (header fields, critical chunks' checksums, order, a cut-off file),
// with the same words, its eXIf orientation tag read as on Linux, and its pixels decoded by Windows'
// own PNG decoder, which lets a damaged checksum pass.
#include "png_read.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "exif_orientation.h"
#include "wic_decode.h"

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The header's fields in the order libspng judges them.
std::optional<std::string> HeaderProblem(const std::uint8_t* ihdr) {
    const std::uint32_t width = Be32(ihdr), height = Be32(ihdr + 4);
    const unsigned depth = ihdr[8], colour = ihdr[9];
    if (width == 0 || width > 0x7FFFFFFFu) return "invalid image width";
    if (height == 0 || height > 0x7FFFFFFFu) return "invalid image height";
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return "invalid bit depth";
    switch (colour) {
    case 0: break;
    case 2:
    case 4:
    case 6:
        if (depth < 8) return "invalid bit depth";
        break;
    case 3:
        if (depth == 16) return "invalid bit depth";
        break;
    default: return "invalid color type";
    }
    if (ihdr[10] != 0) return "invalid compression method";
    if (ihdr[11] != 0) return "invalid filter method";
    if (ihdr[12] > 1) return "invalid interlace method";
    return std::nullopt;
}

bool Critical(const std::uint8_t* type) {
    return std::memcmp(type, "IHDR", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0 ||
           std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0;
}

// The largest eXIf chunk read for its orientation tag, as on Linux.
constexpr std::uint32_t kLargestExif = 64 * 1024;

// Why the PNG is refused before its pixels are decoded, or nothing when its chunks are sound; then
// `orientation` holds the turn its first eXIf chunk asks for, when the chunk is whole and unbroken.
std::optional<LoadedPicture> ChunkRefusal(const std::vector<std::uint8_t>& png, BitmapStatus moduleStatus,
                                          Turn& orientation) {
    bool exifMet = false;
    const auto unreadable = [&](const std::string& what) {
        return Refused(LoadFailure::Unreadable, moduleStatus, "PNG: " + what);
    };
    bool pixelData = false, afterPixelData = false;
    std::size_t at = 8;
    for (bool first = true;; first = false) {
        if (at + 8 > png.size()) break;
        const std::uint32_t length = Be32(png.data() + at);
        const std::uint8_t* type = png.data() + at + 4;
        if (length > 0x7FFFFFFFu) return unreadable("invalid chunk length");
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) return unreadable("invalid chunk position");
        if (at + 12 + std::size_t{length} > png.size()) break;
        const bool idat = std::memcmp(type, "IDAT", 4) == 0;
        if (Critical(type) && Crc32(type, 4u + length) != Be32(type + 4 + length))
            return unreadable("invalid chunk checksum");
        if (first)
            if (auto problem = HeaderProblem(type + 4)) return unreadable(*problem);
        if (std::memcmp(type, "eXIf", 4) == 0 && !exifMet) {
            exifMet = true;
            if (length <= kLargestExif && Crc32(type, 4u + length) == Be32(type + 4 + length))
                orientation = ExifOrientation(type + 4, length).value_or(Turn{});
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (!pixelData) return unreadable("invalid chunk position");
            return std::nullopt;
        }
        if (idat && afterPixelData) return unreadable("invalid chunk position");
        if (pixelData && !idat) afterPixelData = true;
        pixelData |= idat;
        at += 12 + std::size_t{length};
    }
    // Cut off: inside the closing IEND chunk holds no pixel; anywhere before it is refused.
    static constexpr std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    const std::size_t left = png.size() - at;
    if (pixelData && left > 0 && left < 12 && std::memcmp(png.data() + at, kEnd, left) == 0) return std::nullopt;
    if (afterPixelData)
        return Refused(LoadFailure::EndsEarly, moduleStatus,
                       "the PNG stops after its pixel data, before its closing IEND chunk");
    return Refused(LoadFailure::EndsEarly, moduleStatus, "the PNG stops before the end of its pixel data");
}

}  // namespace

LoadedPicture ReadPng(std::FILE* file, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    std::rewind(file);
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    Turn orientation;
    if (std::optional<LoadedPicture> refused = ChunkRefusal(bytes, moduleStatus, orientation))
        return std::move(*refused);
    return DecodeBytesWithWic(bytes, moduleStatus, settings, HeldMemory::RowAtATime, orientation);
}
