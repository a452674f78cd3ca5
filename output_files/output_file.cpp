// Output file policy on the POSIX open and the portable file-system calls.
#include "output_files/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

OpenedOutput OpenOutputFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe for writing waits until a reader comes; with it, a pipe that
    // nobody reads fails at once with ENXIO. Regular files and devices open as they always did.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return {nullptr, IoResult::Failed(IoFailure::Open, errno)};
    // Writes then wait for a slow reader as they always did, rather than failing with EAGAIN.
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) file = fdopen(fd, "wb");
    if (file == nullptr) {
        const IoResult failed = IoResult::Failed(IoFailure::Open, errno);
        close(fd);
        return {nullptr, failed};
    }
    return {file, {}};
}

IoResult CloseOutputFile(std::FILE* file) {
    // Some C libraries leave errno alone on a failed flush; Failed makes that an I/O error.
    errno = 0;
    if (std::fclose(file) == 0) return {};
    return IoResult::Failed(IoFailure::Close, errno);
}

bool IsSameFile(const std::string& first, const std::string& second) {
    std::error_code unknown;
    return fs::equivalent(first, second, unknown) && !unknown;
}

void RemovePartialOutput(const std::string& path) {
    std::error_code unknown;
    // status() follows links: it tells what actually received the bytes.
    if (!fs::is_regular_file(fs::status(path, unknown))) return;
    const fs::path target = fs::canonical(path, unknown);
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
