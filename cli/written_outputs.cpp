// Earlier outputs of a batch, compared by file identity (volume and file number) where the file exists.
#include "written_outputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/system_files.h"

namespace {

// Relative paths are made absolute and "." and ".." steps removed without following links, so
// "out/../a.bmc" and "a.bmc" compare equal; if the absolute path cannot be formed, the given path
// is normalised as it stands.
std::string NormalPath(const std::string& path) {
    std::error_code unknown;
    const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), unknown);
    const std::u8string normal = (unknown ? PathOf(path) : absolute).lexically_normal().u8string();
    return std::string(normal.begin(), normal.end());
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

std::optional<WrittenFile> WrittenOutputs::Find(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentifyFile(path);
    // An existing device or pipe matches nothing, as the header promises.
    if (identity && !identity->regular) return std::nullopt;
    const std::string normal = identity ? std::string() : NormalPath(path);
    for (const Entry& entry : entries_) {
        // With an identity, only entries that also had one can match; without one, paths are
        // compared, for any entry.
        const bool same = identity ? entry.identity && entry.identity->SameFileAs(*identity) : entry.path == normal;
        if (same) return entry.file;
    }
    return std::nullopt;
}

void WrittenOutputs::Add(const std::string& path, WrittenFile file) {
    if (path.empty()) return;
    Entry entry{NormalPath(path), IdentifyFile(path), std::move(file)};
    // A non-regular file keeps only its path, so later it can match only a path that does not
    // exist.
    if (entry.identity && !entry.identity->regular) entry.identity.reset();
    entries_.push_back(std::move(entry));
}

std::optional<WrittenArray> WrittenOutputs::FindArray(const std::string& name) const {
    // Names differing only in letter case give the same guard, so "logo" finds an earlier "LOGO".
    const std::string guard = UpperCase(name);
    for (const WrittenArray& array : arrays_)
        if (UpperCase(array.name) == guard) return array;
    return std::nullopt;
}

void WrittenOutputs::AddArray(WrittenArray array) { arrays_.push_back(std::move(array)); }
