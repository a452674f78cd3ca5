// The project's own readers, for the kinds Qt's decoders get wrong or read unbounded: every PNG, the
// uncompressed and bit-field BMPs the bitmap module refuses, TGA and PBM/PGM/PPM. They need no Qt; the
// system's decoders keep the rest.
#pragma once

#include <optional>
#include <string>

#include "qt_decode.h"

// The picture, or the refusal, when the file at `path` is of a kind these readers take; nothing
// otherwise (and for anything but a regular file). Never throws.
std::optional<LoadedPicture> ReadPngOrBmp(const std::string& path, BitmapStatus moduleStatus,
                                          const DecodeSettings& settings);
