// The orientation tag of a JPEG or TIFF file, found in the file's own bytes: Windows' decoders do not
// all answer it (Wine's JPEG decoder has no metadata reader).
#pragma once

#include <cstdio>

#include "geometry/turn.h"

// The turn that shows the picture upright: from a JPEG's EXIF segment (APP1) or a TIFF's first
// directory; none for other files or without a valid tag. Reads `file` from its start.
Turn FileOrientation(std::FILE* file);
