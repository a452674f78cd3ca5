// TGA, read whole: colour-mapped, true-colour and grey pictures, plain or run-length, of every depth the
// format names. Qt's reader takes only uncompressed true-colour files with the newer footer, reads an
// image ID field as pixels and leaves 5-bit channels unscaled.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "own_readers.h"

namespace {

// The TGA footer ends with this text and a zero byte; HasFooter compares 18 bytes, so the array's
// terminating zero is part of the match.
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";

// Two bytes, low first: {0x34, 0x12} gives 0x1234.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The fields of the fixed 18-byte header, in file order; the origin fields that lie between
// mapEntryBits and width are not kept.
struct TgaHeader {
    std::uint8_t idLength, mapType, imageType;
    std::uint16_t mapFirst, mapLength;
    std::uint8_t mapEntryBits;
    std::uint16_t width, height;
    std::uint8_t depth, descriptor;

    unsigned BaseType() const { return imageType & 7u; }  // 1 colour-mapped, 2 true-colour, 3 grey
    // Bit 3 of the type marks run-length data, so types 9 to 11 are the run-length forms of 1 to
    // 3.
    bool RunLength() const { return imageType & 8u; }
    // The low four descriptor bits count alpha bits. Any nonzero count makes the top bit of 16-bit
    // colours, the fourth byte of 32-bit ones and the second byte of 16-bit grey count as
    // transparency.
    bool AlphaBits() const { return (descriptor & 15u) != 0; }
};

// Offsets: 0 ID length, 1 map type, 2 image type, 3 and 5 map start and length, 7 map entry bits,
// 12 and 14 width and height, 16 depth, 17 descriptor; bytes 8 to 11 are skipped.
TgaHeader ParseHeader(const std::uint8_t* b) {
    return {b[0], b[1], b[2], Le16(b + 3), Le16(b + 5), b[7], Le16(b + 12), Le16(b + 14), b[16], b[17]};
}

// A TGA file starts with no fixed signature, so these rules are what separate it from other data:
// only types 1 to 3 and 9 to 11 pass, and each depth must suit its type. For example, type 10 at
// depth 24 passes, while type 3 at depth 24 does not.
bool Plausible(const TgaHeader& h) {
    const unsigned type = h.BaseType();
    if (h.imageType > 11 || (h.imageType & 4u) || type == 0 || h.mapType > 1) return false;
    if (type == 1 && (h.mapType != 1 || (h.depth != 8 && h.depth != 16))) return false;
    if (h.mapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
        return false;
    if (type == 2 && h.depth != 15 && h.depth != 16 && h.depth != 24 && h.depth != 32) return false;
    if (type == 3 && h.depth != 8 && h.depth != 16) return false;
    return h.width > 0 && h.height > 0;
}

// Leaves the file position near the end, so the caller must seek before reading anything else.
bool HasFooter(std::FILE* file) {
    char footer[18];
    if (std::fseek(file, -18, SEEK_END) != 0 || std::fread(footer, 1, sizeof footer, file) != sizeof footer)
        return false;
    return std::memcmp(footer, kFooterSignature, sizeof footer) == 0;
}

// Compares the last four characters without regard to case, so "A.TGA" and "a.tga" both pass.
bool NamedTga(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".tga";
}

// A colour of `bits` bits as the file stores it (little-endian; 15 and 16 bits are 5-5-5 with blue at
// the bottom), as straight RGBA. `alpha` says whether the top bits carry transparency.
std::array<std::uint8_t, 4> Colour(const std::uint8_t* p, unsigned bits, bool alpha) {
    switch (bits) {
    case 8: return {p[0], p[0], p[0], 255};
    case 15:
    case 16: {
        const unsigned v = Le16(p);
        // Scales 0 to 31 onto 0 to 255, rounding to nearest: 16 gives (4080 + 15) / 31 = 132, and
        // 31 gives 255.
        const auto five = [](unsigned level) { return static_cast<std::uint8_t>((level * 255u + 15u) / 31u); };
        // Red is bits 10 to 14 and blue bits 0 to 4. At 16 bits with alpha declared, a clear top
        // bit makes the pixel fully transparent; otherwise it is opaque.
        return {five(v >> 10 & 31u), five(v >> 5 & 31u), five(v & 31u),
                static_cast<std::uint8_t>(bits == 16 && alpha && !(v & 0x8000u) ? 0 : 255)};
    }
    // The file stores blue, green, red, so the bytes are reversed here.
    case 24: return {p[2], p[1], p[0], 255};
    default: return {p[2], p[1], p[0], alpha ? p[3] : std::uint8_t{255}};
    }
}

// Pulls the stored pixel values, plain or run-length, one at a time.
class PixelSource {
public:
    PixelSource(std::FILE* file, unsigned bytes, bool runLength) : file_(file), bytes_(bytes), runLength_(runLength) {}

    // False when the file ends first.
    bool Next(std::uint8_t* value) {
        // The packet count and repeat flag persist between calls, so one packet may run across the
        // end of a row.
        if (!runLength_) return Read(value, bytes_);
        if (left_ == 0) {
            std::uint8_t packet;
            if (!Read(&packet, 1)) return false;
            // The count is the low seven bits plus one: 0x83 repeats the next value 4 times, and
            // 0x02 is followed by 3 literal values.
            left_ = (packet & 0x7Fu) + 1u;
            repeat_ = packet & 0x80u;
            // A repeat packet's one value is kept in value_, whose 4 bytes hold the widest pixel,
            // at depth 32.
            if (repeat_ && !Read(value_, bytes_)) return false;
        }
        --left_;
        if (!repeat_) return Read(value, bytes_);
        std::memcpy(value, value_, bytes_);
        return true;
    }

private:
    bool Read(std::uint8_t* out, unsigned count) { return std::fread(out, 1, count, file_) == count; }

    std::FILE* file_;
    unsigned bytes_;
    bool runLength_;
    unsigned left_ = 0;
    bool repeat_ = false;
    std::uint8_t value_[4] = {};
};

// Builds a fresh result carrying only the message, kind and endsEarly, so any picture already
// decoded is dropped.
OwnRead Refused(std::string problem, bool endsEarly = false) {
    OwnRead read;
    read.problem = "TGA picture: " + std::move(problem);
    read.kind = "TGA";
    read.endsEarly = endsEarly;
    return read;
}

// Gives an empty map when the file declares none, and nothing when the entries run past the end of
// the file.
std::optional<std::vector<std::array<std::uint8_t, 4>>> ReadColourMap(std::FILE* file, const TgaHeader& h) {
    std::vector<std::array<std::uint8_t, 4>> map;
    if (h.mapType != 1) return map;
    const unsigned bytes = (h.mapEntryBits + 7u) / 8u;
    // Indexes below mapFirst exist but stay opaque black. With mapFirst 2 and mapLength 3, the map
    // has 5 entries and entries 2, 3 and 4 are read.
    map.resize(std::size_t{h.mapFirst} + h.mapLength, {0, 0, 0, 255});
    for (std::size_t i = h.mapFirst; i < map.size(); ++i) {
        std::uint8_t entry[4];
        if (std::fread(entry, 1, bytes, file) != bytes) return std::nullopt;
        map[i] = Colour(entry, h.mapEntryBits, h.AlphaBits());
    }
    return map;
}

OwnRead ReadPixels(std::FILE* file, const TgaHeader& h, const std::vector<std::array<std::uint8_t, 4>>& map,
                   const DecodeSettings& settings) {
    OwnRead read;
    read.width = h.width;
    read.height = h.height;
    read.picture = RgbPicture::Create(h.width, h.height, settings.keepAlpha);
    if (!read.picture) {
        read.outOfMemory = true;
        return read;
    }
    // Depths round up to whole bytes: 15 bits take 2 bytes, 24 take 3.
    const unsigned bytes = (h.depth + 7u) / 8u;
    // Descriptor bit 5 clear means the first stored row is the bottom one; bit 4 set means each
    // row runs right to left.
    const bool bottomUp = !(h.descriptor & 0x20u), rightToLeft = h.descriptor & 0x10u;
    // One source serves the whole picture, because run-length packets may cross row ends.
    PixelSource source(file, bytes, h.RunLength());
    for (unsigned row = 0; row < h.height; ++row) {
        // With height 3 and bottom-up data, stored row 0 lands in picture row 2.
        std::uint8_t* line = read.picture->Row(bottomUp ? h.height - 1u - row : row);
        std::uint8_t* alpha = read.picture->AlphaRow(bottomUp ? h.height - 1u - row : row);
        for (unsigned column = 0; column < h.width; ++column) {
            std::uint8_t value[4];
            // The row count reported is the number of rows read completely before the data ran
            // out.
            if (!source.Next(value))
                return Refused(
                    "its pixel data stops after " + std::to_string(row) + " of " + std::to_string(h.height) + " rows",
                    true);
            std::array<std::uint8_t, 4> colour;
            if (h.BaseType() == 1) {
                // An index is one byte at depth 8; otherwise it is two bytes, low first.
                const unsigned index = bytes == 1 ? value[0] : Le16(value);
                if (index >= map.size())
                    return Refused("a pixel names colour " + std::to_string(index) + ", past its colour map of " +
                                   std::to_string(map.size()));
                colour = map[index];
            } else if (h.BaseType() == 3) {
                // 16-bit grey takes its second byte as alpha only when the descriptor declares
                // alpha bits; otherwise the pixel is opaque.
                colour = {value[0], value[0], value[0], bytes == 2 && h.AlphaBits() ? value[1] : std::uint8_t{255}};
            } else {
                colour = Colour(value, h.depth, h.AlphaBits());
            }
            const unsigned x = rightToLeft ? h.width - 1u - column : column;
            // A null alpha row is passed on as nullptr.
            PutPixel(line + 3u * x, alpha ? alpha + x : nullptr, colour[0], colour[1], colour[2], colour[3],
                     settings.background);
        }
    }
    return read;
}

}  // namespace

std::optional<OwnRead> ReadTga(std::FILE* file, const std::string& path, std::uint64_t memoryLimit,
                               const DecodeSettings& settings) {
    std::uint8_t bytes[18];
    std::rewind(file);
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return std::nullopt;
    const TgaHeader header = ParseHeader(bytes);
    // A plausible header counts as TGA only with the footer or a .tga name. Otherwise nothing is
    // returned, as for a file that is not TGA at all.
    if (!Plausible(header) || !(HasFooter(file) || NamedTga(path))) return std::nullopt;
    // The product is 64-bit, so even 65535 * 65535 * 4 cannot overflow. A picture over the limit
    // is reported with its sides before anything is allocated.
    if (std::uint64_t{header.width} * header.height * 4u > memoryLimit) {
        OwnRead read;
        read.width = header.width;
        read.height = header.height;
        read.tooLarge = true;
        return read;
    }
    // Seeks absolutely past the 18-byte header and the ID field; this is also needed because
    // HasFooter moved the position to the end.
    if (std::fseek(file, 18 + header.idLength, SEEK_SET) != 0) return Refused("its image ID is cut off", true);
    const auto map = ReadColourMap(file, header);
    if (!map) return Refused("its colour map is cut off", true);
    return ReadPixels(file, header, *map, settings);
}
