// A small reader for the C text this program writes: comments are dropped, the first array's
// initialiser is read as decimal or hexadecimal numbers, and macros ending in _WIDTH or _HEIGHT give
// the sides.
#include "array_text_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string WithoutComments(std::string_view text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
            kept += ' ';
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stops on the newline and the loop's ++i then skips it, so the newline
            // is written here instead. Lines stay whole for Macro, which reads one line at a time.
            kept += '\n';
        } else {
            kept += text[i];
        }
    }
    return kept;
}

// A C integer literal (decimal, or hexadecimal after 0x; u and l suffixes allowed) of at most 32 bits.
std::optional<std::uint32_t> Number(std::string_view token) {
    // Suffixes are stripped in any mix and any count, so "0xFFu" and "10UL" both reach from_chars
    // without them.
    while (!token.empty() && (token.back() == 'u' || token.back() == 'U' || token.back() == 'l' || token.back() == 'L'))
        token.remove_suffix(1);
    int base = 10;
    // The size > 2 test leaves a bare "0x" in base 10. There from_chars stops after the "0" and
    // the end check below rejects it.
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        token.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, base);
    // The text must be consumed exactly, so "12abc" fails. A token that was only suffixes, such as
    // "u", fails as empty. A value over 32 bits fails with from_chars' out-of-range error.
    if (token.empty() || error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// The value of "#define <something>SUFFIX value", if the text has one.
std::optional<std::uint32_t> Macro(const std::string& text, std::string_view suffix) {
    // Each "#define" line is tried in turn, and the first one whose suffix is followed by
    // whitespace settles the answer. With no newline after the last define, substr's count runs
    // past the end and is clipped to the text's end.
    for (std::size_t at = text.find("#define"); at != std::string::npos; at = text.find("#define", at + 1)) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::string_view line = std::string_view(text).substr(at, lineEnd - at);
        const std::size_t nameEnd = line.find(suffix);
        if (nameEnd == std::string_view::npos) continue;
        std::string_view rest = line.substr(nameEnd + suffix.size());
        // Only the first occurrence of the suffix in each line is tried. "#define LOGO_WIDTHS 3"
        // is therefore skipped rather than read as a width.
        if (rest.empty() || !std::isspace(static_cast<unsigned char>(rest[0]))) continue;
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
        // A matching define whose value is not a number returns nothing here; the search does not
        // go on to later defines.
        return Number(rest);
    }
    return std::nullopt;
}

// The array declared at or after `from`, or nothing; `next` is where the text after it starts. A
// failure is worded in `failure`.
std::optional<ArrayValues> ReadArray(const std::string& text, std::size_t from, std::size_t& next,
                                     std::string& failure) {
    // The array is taken as the first "[]" at or after `from`, the first "{" after that, and the
    // first "}" after the brace. Nested braces are not followed.
    const std::size_t brackets = text.find("[]", from);
    const std::size_t open = text.find('{', brackets == std::string::npos ? 0 : brackets);
    const std::size_t close = text.find('}', open == std::string::npos ? 0 : open);
    if (brackets == std::string::npos || open == std::string::npos || close == std::string::npos) {
        failure = "holds no array of this program's C text";
        return std::nullopt;
    }
    ArrayValues array;
    // The declaration runs from the statement's ";" (or from `from`, when that comes later) up to
    // "[]". For "static const uint16_t logo[]" it holds "uint16_t", so the values are read as
    // words.
    const std::size_t statement = text.rfind(';', brackets);
    const std::size_t start = statement == std::string::npos || statement < from ? from : statement;
    const std::string declaration = text.substr(start, brackets - start);
    array.words = declaration.find("uint16_t") != std::string::npos;
    const std::uint32_t largest = array.words ? 0xFFFF : 0xFF;
    std::size_t at = open + 1;
    while (at < close) {
        // Each value ends at the next comma or at the closing brace, whichever comes first.
        const std::size_t comma = std::min(text.find(',', at), close);
        std::string_view token = std::string_view(text).substr(at, comma - at);
        while (!token.empty() && std::isspace(static_cast<unsigned char>(token.front()))) token.remove_prefix(1);
        while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.remove_suffix(1);
        at = comma + 1;
        // "1, 2, }" ends with an empty token at the brace and stops cleanly. An empty token
        // between commas, as in "1,,2", fails as not a number.
        if (token.empty() && comma == close) break;  // a trailing comma
        const std::optional<std::uint32_t> value = Number(token);
        if (!value || *value > largest) {
            // Only the first 20 characters of the bad token go into the message.
            failure = "has '" + std::string(token.substr(0, 20)) + "' in its array, not a " +
                      (array.words ? "16-bit" : "byte") + " value";
            return std::nullopt;
        }
        array.values.push_back(static_cast<std::uint16_t>(*value));
    }
    // Reading resumes after this array's "}", so the next call finds the next "[]".
    next = close + 1;
    return array;
}

}  // namespace

std::optional<ArrayText> ReadArrayText(std::string_view original, std::string& failure) {
    // Comments are removed first, so arrays and macros inside comments are never read.
    const std::string text = WithoutComments(original);
    ArrayText array;
    std::size_t next = 0;
    std::optional<ArrayValues> first = ReadArray(text, 0, next, failure);
    if (!first) return std::nullopt;
    // The first array is kept twice: as the flat values and words, and as arrays[0].
    array.values = first->values;
    array.words = first->words;
    array.arrays.push_back(std::move(*first));
    // Arrays are read while a "[]" remains after the last one. Any array that fails to read fails
    // the whole text, with its reason in `failure`.
    while (text.find("[]", next) != std::string::npos) {
        std::optional<ArrayValues> more = ReadArray(text, next, next, failure);
        if (!more) return std::nullopt;
        array.arrays.push_back(std::move(*more));
    }
    // Each macro is looked up independently in the comment-free text. A missing macro leaves its
    // field empty rather than failing.
    array.width = Macro(text, "_WIDTH");
    array.height = Macro(text, "_HEIGHT");
    array.colours = Macro(text, "_COLOURS");
    array.alphaBits = Macro(text, "_ALPHA_BITS");
    return array;
}
