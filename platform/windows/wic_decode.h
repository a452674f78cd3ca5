// Decoding with Windows' own picture decoders (WIC): a file by its name, or a file's bytes already read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/turn.h"
#include "readers/qt_decode.h"

// How a decoded picture's memory is judged against the limit.
enum class HeldMemory {
    WholePicture,  // four bytes a pixel (eight for 16-bit channels) held while the picture is read
    RowAtATime,    // the picture's own three bytes a pixel and one decoded row, as the own PNG reader holds
};

// Decodes the picture in the file at `path`: the largest picture of an icon, the first of others.
LoadedPicture DecodeFileWithWic(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings);

// Decodes the picture in `bytes`, turned as `orientation` says (the caller read the file's tag) unless
// the settings ignore orientation.
LoadedPicture DecodeBytesWithWic(const std::vector<std::uint8_t>& bytes, BitmapStatus moduleStatus,
                                 const DecodeSettings& settings, HeldMemory held, Turn orientation);
