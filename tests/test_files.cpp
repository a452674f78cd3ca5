// Test helpers: scratch folders and raw file bytes.
#include "test_files.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

// Tries up to 100 random names under the system's temporary folder. create_directory answers false
// when the name already exists, so a clash just moves on to the next name. Any other filesystem
// error throws from create_directory itself.
ScratchDir::ScratchDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("vandrel-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

// Owner permissions are added back first, so a test that left the folder unreadable or unwritable
// does not block its removal. Errors go to an ignored error_code, so nothing is reported if
// removal fails.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked once after the write: a failed open leaves the stream failed, so this one check
    // catches both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 0x1234 becomes 34 12.
void PutLe16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(Bytes& bytes, std::uint32_t value) {
    // Shifts 0, 8, 16 and 24: 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes BmpHeader(const BmpHeaderFields& f) {
    // 54 bytes of headers; an 8-bit file adds 1024 for a colour table of 256 four-byte entries.
    // With the defaults (24 bits, imageSize 4), dataOffset is 54 and fileSize is 58.
    const std::uint32_t dataOffset = f.dataOffset.value_or(f.bitsPerPixel == 8 ? 54 + 1024 : 54);
    Bytes bytes;
    PutLe16(bytes, f.magic);
    PutLe32(bytes, f.fileSize.value_or(dataOffset + f.imageSize));
    PutLe16(bytes, 0);
    PutLe16(bytes, 0);
    PutLe32(bytes, dataOffset);
    // The bytes written here always make a 40-byte info header, whatever headerSize claims.
    PutLe32(bytes, f.headerSize);
    PutLe32(bytes, f.width);
    PutLe32(bytes, f.height);
    PutLe16(bytes, f.planes);
    PutLe16(bytes, f.bitsPerPixel);
    PutLe32(bytes, f.compression);
    PutLe32(bytes, f.imageSize);
    for (int i = 0; i < 4; ++i) PutLe32(bytes, 0);
    return bytes;
}

#ifndef _WIN32
void ExitUnderFileSizeLimit(unsigned long bytes, const std::function<bool()>& check) {
    // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of a killed child.
    // Both the soft and hard limits are set to `bytes`.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(check() ? 0 : 1);
}

void ExitWithinSeconds(unsigned seconds, const std::function<bool()>& check) {
    // SIGALRM's default action ends the child. A hang therefore shows up as death by signal rather
    // than as an exit code.
    alarm(seconds);
    _exit(check() ? 0 : 1);
}
#endif
