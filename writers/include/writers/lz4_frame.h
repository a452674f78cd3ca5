// The standard LZ4 frame (liblz4's frame format) of a byte string and back, for `--compress lz4`:
// firmware that already carries an LZ4 decoder takes the raw colour stream framed so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The frame of `plain` at level 9, with its content size stated; nothing when memory ran out.
std::optional<std::vector<std::uint8_t>> Lz4Frame(const std::vector<std::uint8_t>& plain);

// Whether the bytes begin with an LZ4 frame's magic number.
bool IsLz4Frame(const std::uint8_t* bytes, std::size_t size);

// The bytes one LZ4 frame holds, of at most `limit` bytes; nothing, with `failure` worded for the user,
// when the frame is cut, corrupt, followed by other bytes or larger than the limit.
std::optional<std::vector<std::uint8_t>> Lz4Unframe(const std::uint8_t* bytes, std::size_t size, std::size_t limit,
                                                    std::string& failure);
