// The system's decoders, for every picture the bitmap module and the project's own readers do not
// take: Qt's image readers in their module on Linux, Windows' own decoders (WIC) on Windows.
#pragma once

#include <string>

#include "readers/qt_decode.h"

// Decodes the file at `path`, which the bitmap module refused with `moduleStatus` (kept in the answer
// for the message): transparency laid over the background, the orientation tag applied, sides and
// memory bounded by `settings`. When the decoders cannot be reached the file is unreadable, with the
// reason. Never throws.
LoadedPicture DecodeWithSystem(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings);

// How --help names these decoders: who reads run-length BMPs, and which other kinds they read.
struct SystemDecoderWords {
    const char* runLength;
    const char* otherKinds;
};
SystemDecoderWords DecoderWords();
