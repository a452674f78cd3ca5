// Output file policy over the platform's file calls and the portable file-system calls.
#include "output_files/output_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/system_files.h"

namespace fs = std::filesystem;

OpenedOutput OpenOutputFile(const std::string& path) {
    int error = 0;
    std::FILE* file = OpenForBinaryWriting(path, error);
    return {file, file ? 0 : error};
}

int CloseOutputFile(std::FILE* file) {
    errno = 0;
    // Some C libraries leave errno alone on a failed flush; an unexplained failure is still an I/O error.
    if (std::fclose(file) == 0) return 0;
    return errno != 0 ? errno : EIO;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    const std::optional<FileIdentity> one = IdentifyFile(first);
    const std::optional<FileIdentity> other = IdentifyFile(second);
    return one && other && one->SameFileAs(*other);
}

void RemovePartialOutput(const std::string& path) {
    std::error_code unknown;
    // status() follows links: it tells what actually received the bytes.
    if (!fs::is_regular_file(fs::status(PathOf(path), unknown))) return;
    const fs::path target = fs::canonical(PathOf(path), unknown);
    if (unknown) return;
    // Removing the name alone would leave the partial bytes to any other hard link to the file.
    fs::resize_file(target, 0, unknown);
    fs::remove(target, unknown);
}
