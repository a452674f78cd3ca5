// Readers of this project's own for kinds Qt reads wrongly or not at all (TGA, and PBM/PGM/PPM):
// simple enough to read whole and exactly, each into the own readers' RGB storage with transparency
// laid over the background, needing no Qt.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "rgb_picture.h"

struct OwnRead {
    std::unique_ptr<RgbPicture> picture;  // on success
    std::string problem;                  // why the file is refused, in words for the user, when picture is null
    std::string kind;                     // "TGA", "PBM", "PGM" or "PPM"
    bool endsEarly = false;
    bool outOfMemory = false;
    // The picture's sides when known, for a refusal by size or memory.
    std::uint32_t width = 0, height = 0;
    bool tooLarge = false;  // four bytes a pixel over the memory limit, or sides past the size prefix's
};

// A TGA file: one with TGA's footer, or named .tga, whose header is plausible. Nothing for other files.
// Transparency is laid over the settings' background, or kept in an alpha plane when they ask.
std::optional<OwnRead> ReadTga(std::FILE* file, const std::string& path, std::uint64_t memoryLimit,
                               const DecodeSettings& settings);
// A PBM, PGM or PPM file (P1 to P6, any maximum value up to 65535). Nothing for other files.
std::optional<OwnRead> ReadNetpbm(std::FILE* file, std::uint64_t memoryLimit, const DecodeSettings& settings);
