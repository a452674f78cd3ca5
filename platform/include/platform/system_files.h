// What the output policy and the batch need of the file system that differs between systems: opening
// an output, telling two names of one file apart, and file names as paths. POSIX and Windows each
// implement it in their own folder; the build picks one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

// Opens `path` for binary writing as "wb" does (created, or an existing file cut to length 0). Where
// the system has named pipes in the file system, one that nobody reads fails at once (ENXIO) instead
// of waiting for ever. nullptr with the system's error number in `error` when it cannot be opened.
std::FILE* OpenForBinaryWriting(const std::string& path, int& error);

// What tells one file from every other while it exists, whatever name reaches it: the volume (device)
// and the file's number on it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool regular = false;  // a plain file, not a folder, device or pipe
    bool SameFileAs(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// The identity of what `path` names (links followed), or nothing when it does not exist or cannot be asked.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// A path from a name in UTF-8, which every name inside the program is.
inline std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
