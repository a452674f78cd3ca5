// Picks the project's own reader by the file's first bytes (and a TGA by its footer or name).
#include "readers/png_bmp_readers.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "bmp_read.h"
#include "file_offsets.h"
#include "own_readers.h"
#include "png_read.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// TGA and PBM/PGM/PPM, whose sides and memory are judged as four bytes a pixel, as every decoder
// of other kinds judges them.
std::optional<LoadedPicture> ReadOwnKind(std::FILE* file, const std::string& path, BitmapStatus moduleStatus,
                                         const DecodeSettings& settings) {
    std::optional<OwnRead> read = ReadTga(file, path, MemoryLimitBytes(settings), settings);
    if (!read) read = ReadNetpbm(file, MemoryLimitBytes(settings), settings);
    if (!read) return std::nullopt;
    LoadedPicture loaded;
    if (read->tooLarge) {
        // Four bytes a pixel in all: the alpha plane is the fourth where it is kept.
        const std::uint64_t extra = settings.keepAlpha ? 0 : std::uint64_t{read->width} * read->height;
        loaded = CheckSides(read->width, read->height, extra, moduleStatus, settings);
    } else if (read->outOfMemory) {
        loaded = Refused(LoadFailure::OutOfMemory, moduleStatus, {});
    } else if (!read->picture) {
        loaded =
            Refused(read->endsEarly ? LoadFailure::EndsEarly : LoadFailure::Unreadable, moduleStatus, read->problem);
    } else {
        return Loaded(std::move(read->picture), moduleStatus);
    }
    loaded.facts.kind = read->kind;
    return loaded;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::optional<LoadedPicture> Read(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    // A pipe or device is left to the loader's own refusal: opening one could wait for ever.
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(path, unknown)) return std::nullopt;
    const std::unique_ptr<std::FILE, FileCloser> file{std::fopen(path.c_str(), "rb")};
    if (!file) return std::nullopt;
    std::uint8_t start[16] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, file.get());
    const std::optional<std::uint64_t> length = MeasureFile(file.get());
    if (!length || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    std::optional<LoadedPicture> read;
    if (got >= 8 && std::memcmp(start, kPngSignature, 8) == 0) {
        read = ReadPng(file.get(), moduleStatus, settings);
    } else if (got == sizeof start && std::memcmp(start + 12, "IHDR", 4) == 0) {
        // A header chunk where a PNG has it, behind a signature that is not a PNG's: a PNG damaged in
        // transfer (line ends converted, the top bit cleared), which Qt would only call an unknown format.
        read = Refused(LoadFailure::Unreadable, moduleStatus,
                       "PNG: its signature is damaged (its first 8 bytes are not a PNG's)");
    } else if (got >= 2 && start[0] == 'B' && start[1] == 'M') {
        read = ReadBmp(file.get(), *length, moduleStatus, settings);
        if (read) read->facts.kind = "BMP";
        return read;
    } else {
        return ReadOwnKind(file.get(), path, moduleStatus, settings);
    }
    if (read) read->facts.kind = "PNG";
    return read;
}

}  // namespace

std::optional<LoadedPicture> ReadPngOrBmp(const std::string& path, BitmapStatus moduleStatus,
                                          const DecodeSettings& settings) {
    try {
        return Read(path, moduleStatus, settings);
    } catch (const std::bad_alloc&) {
        LoadedPicture loaded;
        loaded.failure = LoadFailure::OutOfMemory;
        loaded.facts.moduleStatus = moduleStatus;
        return loaded;
    }
}
