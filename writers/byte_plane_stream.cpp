// Greedy coding of a byte plane's row: a stretch as the row above where it reaches at least two
// values and no shorter than the run there, a run of three or more equal values, literals between.
#include "byte_plane_stream.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLiteralBits = 7, kRepeatBits = 6;

// The operation byte with its count, and the added byte where the count needs it.
void PutCount(std::uint8_t base, unsigned bits, std::uint32_t count, std::vector<std::uint8_t>& out) {
    const std::uint32_t direct = (1u << bits) - 1;
    if (count <= direct) {
        out.push_back(static_cast<std::uint8_t>(base | (count - 1)));
        return;
    }
    out.push_back(static_cast<std::uint8_t>(base | direct));
    out.push_back(static_cast<std::uint8_t>(count - 1 - direct));
}

constexpr std::uint32_t Longest(unsigned bits) { return (1u << bits) + 255; }

}  // namespace

void EncodeBytePlaneRow(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width,
                        std::vector<std::uint8_t>& out) {
    const auto runAt = [&](std::uint32_t x) {
        std::uint32_t n = 1;
        while (x + n < width && n < Longest(kRepeatBits) && row[x + n] == row[x]) ++n;
        return n;
    };
    const auto aboveAt = [&](std::uint32_t x) {
        std::uint32_t n = 0;
        while (above && x + n < width && n < Longest(kRepeatBits) && row[x + n] == above[x + n]) ++n;
        return n;
    };
    std::uint32_t x = 0;
    while (x < width) {
        const std::uint32_t same = aboveAt(x), run = runAt(x);
        if (same >= 2 && same >= run) {
            PutCount(0xC0, kRepeatBits, same, out);
            x += same;
        } else if (run >= 3) {
            PutCount(0x80, kRepeatBits, run, out);
            out.push_back(row[x]);
            x += run;
        } else {
            std::uint32_t end = x + 1;
            while (end < width && end - x < Longest(kLiteralBits) && aboveAt(end) < 2 && runAt(end) < 3) ++end;
            PutCount(0x00, kLiteralBits, end - x, out);
            out.insert(out.end(), row + x, row + end);
            x = end;
        }
    }
}
