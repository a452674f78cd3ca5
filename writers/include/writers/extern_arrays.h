// A stdint header split for firmware of several source files: the header declares every array extern,
// and a C file beside it defines them, so that a picture used from many files is stored once.
#pragma once

#include <cstdio>
#include <string>

#include "writers/display_writers.h"

// Writes the stdint header that WriteDisplayData would write (options.cStyle is Stdint) as two files.
// `header`: the include guard, <stdint.h>, the macros, and for each array
// `extern const TYPE NAME[COUNT];` (sized, so that sizeof works where it is used), inside
// `extern "C"` for C++. `definitions`: `#include "HEADER_NAME"`, then each array as
// `const TYPE NAME[] ATTRIBUTE = {...};`, its size taken from the declaration it must match. An array
// without elements keeps its single 0 and is declared of size 1. Answers as WriteDisplayData, and which
// file a failed write was meant for (the text is gathered in a temporary file first, which counts as the
// header's); a failure may leave either file partly written.
struct ExternArraysResult {
    IoResult io;
    bool inDefinitions = false;
};
ExternArraysResult WriteExternArrays(const Picture& picture, const OutputOptions& options,
                                     const std::string& headerName, std::FILE* header, std::FILE* definitions);
