// The output naming rule: bare file name, last three characters cut, extension appended.
#include "output_files/output_name.h"

namespace {

// The rule's folder separators, the same on every platform so that a name comes out alike
// everywhere: the backslash and a drive's colon of Windows paths, and the slash.
constexpr std::string_view kNameSeparators = "\\:/";

// What this platform's file system takes as the end of a folder.
#ifdef _WIN32
constexpr std::string_view kFileSystemSeparators = "\\:/";
#else
constexpr std::string_view kFileSystemSeparators = "/";
#endif

}  // namespace

std::string_view BareFileName(std::string_view path) {
    const auto separator = path.find_last_of(kNameSeparators);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view PictureFolder(std::string_view path) {
    const auto separator = path.find_last_of(kFileSystemSeparators);
    return separator == std::string_view::npos ? std::string_view{} : path.substr(0, separator + 1);
}

std::string FormOutputName(std::string_view path, std::string_view extension) {
    std::string_view bare = BareFileName(path);
    // Whatever the last three characters are, they go: for ".bmp" the dot stays.
    bare.remove_suffix(bare.size() < 3 ? bare.size() : 3);
    std::string name(bare);
    name += extension;
    return name;
}
