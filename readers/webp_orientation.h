// The orientation tag of a WebP file, which Qt's WebP reader does not report: the EXIF chunk of the
// extended layout, found by walking the file's chunks.
#pragma once

#include <cstdio>
#include <optional>

#include "geometry/turn.h"

// The turn its EXIF chunk's orientation tag asks for; nothing when `file` (read from its start) is
// no WebP or carries no valid tag. Reads the chunk headers and at most 64 KiB of the EXIF chunk.
std::optional<Turn> WebpOrientation(std::FILE* file);
