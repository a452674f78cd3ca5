// PNG on Windows, where Debian offers no libspng to cross-compile: the file's bytes decoded by
// Windows' own PNG decoder, with the memory rule of the own PNG reader (one decoded row).
#include "png_read.h"

#include <vector>

#include "wic_decode.h"

LoadedPicture ReadPng(std::FILE* file, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    std::rewind(file);
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    return DecodeBytesWithWic(bytes, moduleStatus, settings, HeldMemory::RowAtATime);
}
