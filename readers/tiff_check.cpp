// TIFF checks with libtiff itself: Qt's reader allocates and clears the whole declared picture before
// it reads a byte, and decodes some channel layouts wrongly while reporting success.
#include "tiff_check.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "picture/picture.h"

namespace {

// libtiff reports through global handlers; the first error of a check is its reason.
thread_local std::string* t_firstError = nullptr;

void KeepError(const char*, const char* format, va_list arguments) {
    if (!t_firstError || !t_firstError->empty()) return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    *t_firstError = text;
}

void IgnoreWarning(const char*, const char*, va_list) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Colour (three channels, or four for print), alpha and a few extra channels: a header that declares
// more describes nothing a display shows, and is damaged or made to cost memory.
constexpr std::uint16_t kMostSamples = 8;
// The check's row or tile buffer may always be this large, a tile being larger than a small picture.
constexpr std::uint64_t kSmallestBufferAllowed = 16u << 20;

// The channel layouts Qt decodes wrongly or not at all, named for the user.
std::optional<std::string> UnreadLayout(TIFF* tiff) {
    std::uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (samples > kMostSamples)
        return "TIFF with " + std::to_string(samples) + " channels per pixel is not read; at most " +
               std::to_string(kMostSamples) + " are (colour, alpha and a few extra channels)";
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return "TIFF with " + std::to_string(bits) + "-bit channels is not read; save it with 8 or 16-bit channels";
    if (bits == 16 && planar == PLANARCONFIG_SEPARATE)
        return "TIFF with 16-bit channels in separate planes is not read; save it with the channels interleaved";
    return std::nullopt;
}

// Whether a row or tile buffer of `size` bytes is no larger than the picture it belongs to (or a
// margin, for a tile larger than a small picture), so that a header cannot make the check itself
// cost more than decoding the picture would.
bool BufferFits(TIFF* tiff, tmsize_t size) {
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const tmsize_t row = TIFFScanlineSize(tiff);
    if (size <= 0 || row <= 0 || !SidesFitSizePrefix(width, height)) return false;
    const std::uint64_t picture = static_cast<std::uint64_t>(row) * height;
    return static_cast<std::uint64_t>(size) <= std::max(picture, kSmallestBufferAllowed);
}

bool ReadsAllTiles(TIFF* tiff) {
    const tmsize_t size = TIFFTileSize(tiff);
    if (size <= 0) return false;
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(size));
    const std::uint32_t tiles = TIFFNumberOfTiles(tiff);
    for (std::uint32_t i = 0; i < tiles; ++i)
        if (TIFFReadEncodedTile(tiff, i, tile.data(), size) < 0) return false;
    return true;
}

bool ReadsAllRows(TIFF* tiff) {
    const tmsize_t size = TIFFScanlineSize(tiff);
    if (size <= 0) return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(size));
    std::uint32_t height = 0;
    std::uint16_t samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    const std::uint16_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    for (std::uint16_t plane = 0; plane < planes; ++plane)
        for (std::uint32_t y = 0; y < height; ++y)
            if (TIFFReadScanline(tiff, row.data(), y, plane) < 0) return false;
    return true;
}

std::optional<std::string> Check(const std::string& path) {
    const TiffPtr tiff{TIFFOpen(path.c_str(), "rm")};
    if (!tiff) return std::nullopt;  // Qt's reader words what libtiff could not open
    if (auto layout = UnreadLayout(tiff.get())) return layout;
    const bool tiled = TIFFIsTiled(tiff.get());
    if (!BufferFits(tiff.get(), tiled ? TIFFTileSize(tiff.get()) : TIFFScanlineSize(tiff.get())))
        return std::string("TIFF whose ") + (tiled ? "tiles" : "rows") + " are larger than its picture or its sides";
    if (tiled ? ReadsAllTiles(tiff.get()) : ReadsAllRows(tiff.get())) return std::nullopt;
    std::string reason = "TIFF whose pixel data ends early or is damaged";
    if (t_firstError && !t_firstError->empty()) reason += " (" + *t_firstError + ")";
    return reason;
}

}  // namespace

std::optional<std::string> TiffProblem(const std::string& path) {
    std::string firstError;
    t_firstError = &firstError;
    const TIFFErrorHandler previousError = TIFFSetErrorHandler(KeepError);
    const TIFFErrorHandler previousWarning = TIFFSetWarningHandler(IgnoreWarning);
    std::optional<std::string> problem;
    try {
        problem = Check(path);
    } catch (const std::bad_alloc&) {
        problem = "TIFF whose rows are too large to check";
    }
    TIFFSetErrorHandler(previousError);
    TIFFSetWarningHandler(previousWarning);
    t_firstError = nullptr;
    return problem;
}
