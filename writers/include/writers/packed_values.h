// Small values packed into bytes, as the alpha plane and palette indices are stored: `bits` bits a
// value (1, 2, 4 or 8), the leftmost pixel in the highest bits, each row padded to a whole byte.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes one row of `width` values takes.
constexpr std::size_t PackedRowBytes(std::uint32_t width, unsigned bits) { return (std::size_t{width} * bits + 7) / 8; }

// Packs `count` values (each below 2^bits) into PackedRowBytes(count, bits) bytes; padding bits are 0.
inline void PackValues(const std::uint8_t* values, std::uint32_t count, unsigned bits, std::uint8_t* packed) {
    if (bits == 8) {
        for (std::uint32_t i = 0; i < count; ++i) packed[i] = values[i];
        return;
    }
    const unsigned perByte = 8 / bits;
    for (std::size_t b = 0; b < PackedRowBytes(count, bits); ++b) packed[b] = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        packed[i / perByte] |= static_cast<std::uint8_t>(values[i] << (8 - bits - (i % perByte) * bits));
}

// The values of a packed row back, `count` of them.
inline void UnpackValues(const std::uint8_t* packed, std::uint32_t count, unsigned bits, std::uint8_t* values) {
    const unsigned perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (std::uint32_t i = 0; i < count; ++i)
        values[i] = static_cast<std::uint8_t>(packed[i / perByte] >> (8 - bits - (i % perByte) * bits) & mask);
}
