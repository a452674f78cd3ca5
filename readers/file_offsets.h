// File positions in 64 bits: a long is 32 bits on 32-bit targets and on Windows, and pictures reach
// past 2 GiB. Built with _FILE_OFFSET_BITS=64, so that off_t is 64 bits on 32-bit POSIX targets too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#ifdef _WIN32
#define VANDREL_SEEK _fseeki64
#define VANDREL_TELL _ftelli64
#else
#include <sys/types.h>
#define VANDREL_SEEK fseeko
#define VANDREL_TELL ftello
#endif

// Moves `file`'s position to `offset` bytes from `whence` (SEEK_SET, SEEK_CUR); false when it cannot.
inline bool SeekFile(std::FILE* file, std::uint64_t offset, int whence) {
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return VANDREL_SEEK(file, static_cast<std::int64_t>(offset), whence) == 0;
}

// The length of the file in bytes, leaving the position at its end; nothing when it cannot be measured.
inline std::optional<std::uint64_t> MeasureFile(std::FILE* file) {
    if (VANDREL_SEEK(file, 0, SEEK_END) != 0) return std::nullopt;
    const auto length = VANDREL_TELL(file);
    if (length < 0) return std::nullopt;
    return static_cast<std::uint64_t>(length);
}
