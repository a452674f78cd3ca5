// How an output file is named after the picture it comes from.
#pragma once

#include <string>
#include <string_view>

// The bare file name of `path`: everything after the last backslash, colon or slash, on every
// platform, or the whole path when it holds none.
std::string_view BareFileName(std::string_view path);

// The folder part of `path` as this platform's file system sees it, with its last separator: where an
// output beside its picture goes.
std::string_view PictureFolder(std::string_view path);

// The output name: the bare file name with its last three characters cut (the whole name when it is
// shorter) and `extension` appended. "C:\\pics\\logo.bmp", "D:logo.bmp" and "pics\\logo.bmp" give
// "logo.bmc" everywhere; "abc" or "ab" gives "bmc".
std::string FormOutputName(std::string_view path, std::string_view extension);
