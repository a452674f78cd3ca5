// Texts joined at compile time, numbers among them written from their constants, so that a help text
// that quotes a limit cannot drift from the limit the program checks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace joined_text {

constexpr std::size_t DigitCount(std::uint64_t value) {
    std::size_t count = 1;
    for (; value >= 10; value /= 10) ++count;
    return count;
}

template <std::uint64_t kValue>
inline constexpr auto kDigits = [] {
    std::array<char, DigitCount(kValue)> digits{};
    std::uint64_t value = kValue;
    for (std::size_t i = digits.size(); i-- > 0; value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    return digits;
}();

template <const std::string_view&... kParts>
inline constexpr auto kChars = [] {
    std::array<char, (kParts.size() + ...)> text{};
    std::size_t at = 0;
    for (const std::string_view part : {kParts...})
        for (const char c : part) text[at++] = c;
    return text;
}();

}  // namespace joined_text

// The decimal digits of kValue.
template <std::uint64_t kValue>
inline constexpr std::string_view kDecimal{joined_text::kDigits<kValue>.data(), joined_text::kDigits<kValue>.size()};

// The parts one after the other.
template <const std::string_view&... kParts>
inline constexpr std::string_view kJoined{joined_text::kChars<kParts...>.data(), joined_text::kChars<kParts...>.size()};
