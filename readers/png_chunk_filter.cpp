// PNG decoders may ignore ancillary chunks; the colours here are converted as stored, so only tRNS
// among them changes a pixel.
#include "png_chunk_filter.h"

#include "file_offsets.h"

#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <utility>

namespace {

// As long as EXIF blocks can be in JPEG files, from which a PNG's are copied.
constexpr std::uint32_t kLargestExif = 64 * 1024;

bool Kept(const std::uint8_t* type) {
    const bool critical = (type[0] & 0x20u) == 0;
    return critical || std::memcmp(type, "tRNS", 4) == 0;
}

}  // namespace

int PngChunkFilter::Read(spng_ctx*, void* self, void* destination, std::size_t length) {
    return static_cast<PngChunkFilter*>(self)->Fill(static_cast<std::uint8_t*>(destination), length);
}

int PngChunkFilter::Fill(std::uint8_t* destination, std::size_t length) {
    while (length > 0) {
        if (headerLeft_ > 0) {
            const std::size_t step = length < headerLeft_ ? length : headerLeft_;
            std::memcpy(destination, header_ + (8 - headerLeft_), step);
            headerLeft_ -= step;
            destination += step;
            length -= step;
            continue;
        }
        if (passing_ > 0) {
            const std::size_t step = length < passing_ ? length : static_cast<std::size_t>(passing_);
            if (std::fread(destination, 1, step, file_) != step)
                return std::ferror(file_) ? SPNG_IO_ERROR : SPNG_IO_EOF;
            passing_ -= step;
            destination += step;
            length -= step;
            continue;
        }
        if (const int error = NextChunk()) return error;
    }
    return 0;
}

int PngChunkFilter::NextChunk() {
    for (;;) {
        if (std::fread(header_, 1, 8, file_) != 8) return std::ferror(file_) ? SPNG_IO_ERROR : SPNG_IO_EOF;
        const std::uint32_t length = std::uint32_t{header_[0]} << 24 | std::uint32_t{header_[1]} << 16 |
                                     std::uint32_t{header_[2]} << 8 | header_[3];
        // A length past the format's largest is passed on for libspng to refuse.
        if (Kept(header_ + 4) || length > 0x7FFFFFFFu) {
            headerLeft_ = 8;
            passing_ = std::uint64_t{length} + 4u;  // data and CRC
            return 0;
        }
        if (std::memcmp(header_ + 4, "eXIf", 4) == 0 && !exifMet_) {
            exifMet_ = true;
            if (length <= kLargestExif) {
                if (const int error = KeepExif(length)) return error;
                continue;
            }
        }
        // Skipped by seeking; a chunk cut off shows as the end of the file at the next read.
        if (!SeekFile(file_, std::uint64_t{length} + 4u, SEEK_CUR)) return SPNG_IO_ERROR;
    }
}

int PngChunkFilter::KeepExif(std::uint32_t length) {
    std::vector<std::uint8_t> data(length + 4u);
    if (std::fread(data.data(), 1, data.size(), file_) != data.size())
        return std::ferror(file_) ? SPNG_IO_ERROR : SPNG_IO_EOF;
    uLong crc = crc32(0, header_ + 4, 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(length));
    const std::uint8_t* stored = data.data() + length;
    const std::uint32_t expected =
        std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16 | std::uint32_t{stored[2]} << 8 | stored[3];
    if (crc != expected) return 0;
    data.resize(length);
    exif_ = std::move(data);
    return 0;
}
