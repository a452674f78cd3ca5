// The compressed stream's planes of one byte a pixel (palette indices, alpha levels): each row coded on
// its own, with literals, runs and stretches as the row above, counts as the stream's other operations
// write them (the first byte's low bits plus one; where those bits are all ones, a byte follows to be
// added).
//   0x00-0x7F  literal: n = 1..383 (7-bit count) bytes follow
//   0x80-0xBF  run: n = 1..319 (6-bit count) copies of the byte that follows
//   0xC0-0xFF  above: n = 1..319 (6-bit count) values as the row above had them (not in the top row)
#pragma once

#include <cstdint>
#include <vector>

// Appends the operations of `row` (`width` values) to `out`; `above` is the row above, or nullptr for
// the top row.
void EncodeBytePlaneRow(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width,
                        std::vector<std::uint8_t>& out);
