// The file system calls of POSIX systems: open(2) with O_NONBLOCK for outputs, stat(2) for identity.
#include "platform/system_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Some C libraries leave errno alone on a failed call; an unexplained failure is still an I/O error.
int SystemErrorOr(int error) { return error != 0 ? error : EIO; }

}  // namespace

std::FILE* OpenForBinaryWriting(const std::string& path, int& error) {
    // Without O_NONBLOCK, opening a pipe for writing waits until a reader comes; with it, a pipe that
    // nobody reads fails at once with ENXIO. Regular files and devices open as they always did.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemErrorOr(errno);
        return nullptr;
    }
    // Writes then wait for a slow reader as they always did, rather than failing with EAGAIN.
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) file = fdopen(fd, "wb");
    if (file == nullptr) {
        error = SystemErrorOr(errno);
        close(fd);
    }
    return file;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        S_ISREG(status.st_mode)};
}
