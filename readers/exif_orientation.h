// The orientation tag of an EXIF block, for the kinds whose tag the program finds itself (PNG's eXIf
// chunk, WebP's EXIF chunk): read within the block's bytes, whatever offsets it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "geometry/turn.h"

// The turn that shows the picture upright by the orientation tag of the EXIF block (a TIFF header
// and its first directory, optionally after "Exif\0\0"); nothing when there is no valid tag.
std::optional<Turn> ExifOrientation(const std::uint8_t* block, std::size_t size);
