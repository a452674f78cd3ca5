// The file system calls of Windows: names in UTF-8 turned into the wide names Windows takes, and a
// file's identity from its volume serial number and file index (the C runtime's st_ino is always 0).
#include "platform/system_files.h"

#include <windows.h>

#include <cerrno>

#include "wide_name.h"

std::FILE* OpenForBinaryWriting(const std::string& path, int& error) {
    // A pipe here is never a name in the file system that could be waited on: plain "wb" is the policy.
    std::FILE* file = _wfopen(WideName(path).c_str(), L"wb");
    if (file == nullptr) error = errno != 0 ? errno : EIO;
    return file;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    // No access asked, only the file's information; folders open only with backup semantics.
    const HANDLE handle = CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow,
                        disk && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0};
}
