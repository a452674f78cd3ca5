// The files one call of the program has written so far, so that a later picture of the same batch
// never replaces one of them ("pic.gif pic.pgm" would both be converted to "pic.bmc"); and the arrays
// of its stdint headers, so that no two of them, included together, clash.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system_files.h"

enum class WrittenKind { Output, Preview };

struct WrittenArray {
    std::string name;
    std::string picture;  // the input it was written for
};

struct WrittenFile {
    WrittenKind kind = WrittenKind::Output;
    std::string picture;  // the input it was written for
};

class WrittenOutputs {
public:
    // What was written earlier where writing `path` would go: the same file where `path` exists, else
    // the same path. A device or pipe under `path` is never replaced by writing to it, so it matches
    // nothing; nor does an empty path (standard output).
    std::optional<WrittenFile> Find(const std::string& path) const;
    // Remembers that `path` now holds what was written for `file.picture`.
    void Add(const std::string& path, WrittenFile file);

    // The array written earlier whose include guard (the name upper-cased, with "_H") and size macros
    // would be those of `name`.
    std::optional<WrittenArray> FindArray(const std::string& name) const;
    void AddArray(WrittenArray array);

private:
    struct Entry {
        std::string path;                      // absolute, without "." and ".." steps
        std::optional<FileIdentity> identity;  // a regular file's, when it existed
        WrittenFile file;
    };
    std::vector<Entry> entries_;
    std::vector<WrittenArray> arrays_;
};
