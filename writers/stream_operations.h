// The compressed stream's operations as the encoder plans and writes them: each operation's count
// field, what a row's planning knows of it, and an operation as written (README, "Compressed stream").
#pragma once

#include <cstdint>
#include <vector>

namespace stream_encoding {

// Counts an operation's first byte holds: up to `shortMax` in the byte itself, up to `longMax` with
// one byte more.
struct CountField {
    std::uint8_t code;  // the first byte with a zero count
    unsigned bits;
    unsigned base;  // the count the field's 0 stands for
    unsigned ShortMax() const { return (1u << bits) - 2 + base; }
    unsigned LongMax() const { return ShortMax() + 1 + 255; }
    unsigned Bytes(unsigned n) const { return n <= ShortMax() ? 1 : 2; }
};
constexpr CountField kLiteral{0x00, 6, 1};
constexpr CountField kSmallSteps{0x40, 6, 1};
constexpr CountField kSteps{0x80, 5, 1};
constexpr CountField kRun{0xC0, 5, 1};
constexpr CountField kAbove{0xE0, 4, 1};
constexpr CountField kMatch{0xF0, 3, 2};
constexpr CountField kReplay{0xA0, 4, 1};
constexpr CountField kTabled{0xB0, 4, 1};

enum class Op : std::uint8_t { Literal, SmallSteps, Steps, Run, Above, Match, SameRows, Replay, Tabled };

struct Choice {
    Op op = Op::Literal;
    std::uint32_t count = 1;
    std::uint32_t from = 0;   // a match's source pixel
    std::uint32_t bytes = 0;  // a replay's bytes of operations
    std::uint64_t at = 0;     // where a replay's operations start in the stream
};

// One row's facts the choice needs, each pixel's number beside its codes.
struct RowFacts {
    std::vector<std::uint32_t> pixel, above;
    std::vector<int> small, step;  // codes from the previous pixel, or -1
    std::vector<std::uint32_t> smallEnd, stepEnd, runEnd, aboveEnd;
    std::vector<std::uint32_t> matchLength, matchFrom;     // the longest match and its source (row x width + x)
    std::vector<std::uint32_t> replayLength, replayBytes;  // the longest replay of earlier operations
    std::vector<std::uint64_t> replayAt;
    std::vector<std::uint32_t> tabledEnd;  // where the run of colours the table holds ends
};

// An operation as written, kept to be replayed.
struct WrittenOp {
    Op op;
    std::uint32_t x, count;
    std::uint32_t distance;  // a match's two bytes
    std::uint32_t replayed;  // a replay's bytes of operations
    std::uint64_t at;        // its first byte's place in the stream
    std::uint32_t bytes;
};

}  // namespace stream_encoding
