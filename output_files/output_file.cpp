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
    if (file == nullptr) return {nullptr, IoResult::Failed(IoFailure::Open, error)};
    return {file, {}};
}

IoResult CloseOutputFile(std::FILE* file) {
    // Some C libraries leave errno alone on a failed flush; Failed makes that an I/O error.
    errno = 0;
    if (std::fclose(file) == 0) return {};
    return IoResult::Failed(IoFailure::Close, errno);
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

BitmapFileResult WriteBitmapOutput(const BitmapImage* image, const std::string& path) {
    // The module answers a status only: the system's reason is read right after its failed call.
    errno = 0;
    WriteBitmapFile(image, path.c_str());
    BitmapFileResult result{LastBitmapStatus(), 0};
    if (result.status == BitmapOk) return result;
    result.systemError = errno;
    // Only a file that was opened can hold a partial picture; after a failed open nothing of ours is there.
    if (result.status == BitmapIoError) RemovePartialOutput(path);
    return result;
}
