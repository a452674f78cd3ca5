// PNG files written byte by byte for the readers' tests: chunks with their CRCs, pixels deflated by
// zlib, every row unfiltered.
#pragma once

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"

inline Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes BigEndian(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline Bytes PngChunk(const std::string& type, const Bytes& data) {
    const Bytes typed = Join(Bytes(type.begin(), type.end()), data);
    const auto crc = static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
    return Join(Join(BigEndian(static_cast<std::uint32_t>(data.size())), typed), BigEndian(crc));
}

// A PNG of `width` x `height` pixels of the given bit depth and colour type, whose rows are `rowBytes`
// bytes each of `pixels`, with `extra` chunks before the pixels.
inline Bytes PngFile(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType,
                     std::size_t rowBytes, const Bytes& pixels, const std::vector<Bytes>& extra = {}) {
    const Bytes header = Join(Join(BigEndian(width), BigEndian(height)), {depth, colourType, 0, 0, 0});
    Bytes rows;
    for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
        rows.push_back(0);  // no filter
        rows.insert(rows.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                    pixels.begin() + static_cast<std::ptrdiff_t>(at + rowBytes));
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    packed.resize(size);
    Bytes png = Join({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, PngChunk("IHDR", header));
    for (const Bytes& chunk : extra) png = Join(png, chunk);
    return Join(Join(png, PngChunk("IDAT", packed)), PngChunk("IEND", {}));
}
