// LZ4 frames where the build has no LZ4 library (Debian offers none for Windows): none are made, and
// one met when reading back is refused with that reason.
#include "writers/lz4_frame.h"

bool Lz4FramesAvailable() { return false; }

std::optional<std::vector<std::uint8_t>> Lz4Frame(const std::vector<std::uint8_t>&) { return std::nullopt; }

bool IsLz4Frame(const std::uint8_t* bytes, std::size_t size) {
    return size >= 4 && bytes[0] == 0x04 && bytes[1] == 0x22 && bytes[2] == 0x4D && bytes[3] == 0x18;
}

std::optional<std::vector<std::uint8_t>> Lz4Unframe(const std::uint8_t*, std::size_t, std::size_t,
                                                    std::string& failure) {
    failure = "is an LZ4 frame, which this build cannot unpack: it has no LZ4 library";
    return std::nullopt;
}
