// The orientation tag (EXIF tag 274) of a JPEG or TIFF file, read from the file's own bytes: Windows'
// decoders do not all answer it (Wine's JPEG decoder has no metadata reader).
#pragma once

#include <cstdint>
#include <cstdio>

// 1 to 8 as the file says, or 0 when the file is no JPEG or TIFF or carries no valid tag. Reads `file`
// from its start; leaves the read position anywhere.
unsigned OrientationTag(std::FILE* file);
