// Reading back the C array text this program writes, in either style: the array's values and, for the
// stdint style, the sides its NAME_WIDTH and NAME_HEIGHT macros give, and the arrays and macros of
// a header with a palette or an alpha plane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One array's initialiser.
struct ArrayValues {
    std::vector<std::uint16_t> values;  // in order
    bool words = false;                 // a uint16_t array: one value a pixel or palette colour
};

struct ArrayText {
    std::vector<std::uint16_t> values;  // the first array's values, in order
    bool words = false;                 // the first array is a uint16_t array
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    // NAME_COLOURS and NAME_ALPHA_BITS of a header with a palette or an alpha plane.
    std::optional<std::uint32_t> colours;
    std::optional<std::uint32_t> alphaBits;
    // Every array of the text, the first included, in order.
    std::vector<ArrayValues> arrays;
};

// The array of `text`, or nothing with the reason in `failure`.
std::optional<ArrayText> ReadArrayText(std::string_view text, std::string& failure);
