// The firmware decoder on hand-written streams: the rows each operation gives, a stream read through a
// reader, and the codes cut, corrupt, unknown and overlong streams and null arguments answer, without a
// byte written past the row. Versions 1 and 2 alike.
#define VANDREL_DECODE_IMPLEMENTATION
#define VANDREL_DECODE_VERSION_1
#define VANDREL_DECODE_PLANES
#include "vandrel/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Header: "VRLE", the version, layout, wiring (flags), height and width high byte first.
Bytes Stream(std::uint8_t layout, std::uint8_t wiring, std::uint16_t height, std::uint16_t width, Bytes ops,
             std::uint8_t version = 1) {
    const std::uint8_t sides[] = {std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                                  std::uint8_t(width)};
    Bytes stream{'V', 'R', 'L', 'E', version, layout, wiring};
    for (std::uint8_t side : sides) stream.push_back(side);
    for (std::uint8_t op : ops) stream.push_back(op);
    return stream;
}

constexpr std::size_t kGuard = 8;

// Version 3, 4 x 2 rgb565 with a table of two colours: a tabled pair and a run; a replay of the pair's
// operation (at offset 16, 4 bytes back from offset 20), a literal and a run.
const Bytes kTableAndReplay =
    Stream(2, 8, 2, 4, {1, 0xF8, 0x00, 0x00, 0x1F, 0xB1, 0, 1, 0xC1, 0xA2, 0x00, 0x04, 0x00, 0x07, 0xE0, 0xC0}, 3);

// Every row until the decoder answers other than 0, each row's bytes in turn, and that code. Bytes
// past the row must stay untouched.
struct Decoded {
    int openCode = 0;
    int lastCode = 0;
    Bytes pixels;
    bool sides = false;  // whether the open left a width or a height
};

Decoded DecodeRows(vandrel_decoder& d, int openCode) {
    Decoded result;
    result.openCode = openCode;
    result.sides = d.width != 0 || d.height != 0;
    if (openCode != 0) return result;
    const std::size_t rowBytes = std::size_t{d.width} * d.bytes_per_pixel;
    Bytes row(rowBytes + kGuard, 0xA5);
    for (unsigned y = 0; y <= d.height; ++y) {
        result.lastCode = vandrel_decode_row(&d, row.data());
        EXPECT_TRUE(std::all_of(row.begin() + rowBytes, row.end(), [](std::uint8_t b) { return b == 0xA5; }));
        if (result.lastCode != 0) break;
        result.pixels.insert(result.pixels.end(), row.begin(), row.begin() + rowBytes);
    }
    return result;
}

Decoded DecodeMemory(const Bytes& stream) {
    vandrel_decoder d;
    static const std::uint8_t kNothing[1] = {};
    return DecodeRows(d, vandrel_decode_open(&d, stream.empty() ? kNothing : stream.data(), stream.size()));
}

struct GoldenCase {
    const char* name;
    Bytes stream;
    Bytes pixels;  // the rows' bytes, top row first
};

TEST(Decode, gives_the_rows_of_every_operation) {
    // clang-format off
    const GoldenCase cases[] = {
        // 4 x 3, rgb565: red red red blue / the same again / green white red blue.
        {"rgb565",
         Stream(2, 0, 3, 4, {0x81, 0xF8, 0x00,  0x00, 0x00, 0x1F,  0xFF, 0x03,  0x01, 0x07, 0xE0, 0xFF, 0xFF,  0xFF, 0x01}),
         {0xF8, 0, 0xF8, 0, 0xF8, 0, 0, 0x1F,
          0xF8, 0, 0xF8, 0, 0xF8, 0, 0, 0x1F,
          0x07, 0xE0, 0xFF, 0xFF, 0xF8, 0, 0, 0x1F}},
        // The same picture in rgb666 wired blue first.
        {"rgb666 blue first",
         Stream(0, 1, 3, 4, {0x81, 0, 0, 63,  0x00, 63, 0, 0,  0xFF, 0x03,  0x01, 0, 63, 0, 63, 63, 63,  0xFF, 0x01}),
         {0, 0, 63, 0, 0, 63, 0, 0, 63, 63, 0, 0,
          0, 0, 63, 0, 0, 63, 0, 0, 63, 63, 0, 0,
          0, 63, 0, 63, 63, 63, 0, 0, 63, 63, 0, 0}},
        // 2 x 3: a long run of 3 across two rows, then a long copy of 3 across rows.
        {"long operations", Stream(3, 0, 3, 2, {0xFF, 0xC0, 0x02, 0x34, 0x12,  0xFF, 0x80, 0x02}),
         {0x34, 0x12, 0x34, 0x12,  0x34, 0x12, 0x34, 0x12,  0x34, 0x12, 0x34, 0x12}},
        // Version 2: a literal, a run of two, a literal; the row above; a literal of two, two above.
        {"2: rgb565",
         Stream(2, 0, 3, 4, {0x00, 0xF8, 0x00,  0xC1,  0x00, 0x00, 0x1F,  0xE3,  0x01, 0x07, 0xE0, 0xFF, 0xFF,  0xE1}, 2),
         {0xF8, 0, 0xF8, 0, 0xF8, 0, 0, 0x1F,
          0xF8, 0, 0xF8, 0, 0xF8, 0, 0, 0x1F,
          0x07, 0xE0, 0xFF, 0xFF, 0xF8, 0, 0, 0x1F}},
        // Three small steps of green and blue +1 from black, the last nibble unused.
        {"2: small steps", Stream(2, 0, 1, 3, {0x42, 0x99, 0x90}, 2), {0x00, 0x21, 0x00, 0x42, 0x00, 0x63}},
        // A step of +3, +3, +1 from black, in the channels' top bits.
        {"2: step, rgb666-high", Stream(1, 0, 1, 1, {0x80, 0xFF}, 2), {0x0C, 0x0C, 0x04}},
        // Low byte first: three pixels; then two matched one pixel right in the row above, one above.
        {"2: match above", Stream(3, 0, 2, 3, {0x02, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A,  0xF0, 0x80, 0x01,  0xE0}, 2),
         {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A,  0x78, 0x56, 0xBC, 0x9A, 0xBC, 0x9A}},
        // A literal and a run; then the rest matched from two pixels left (overlapping), a long count.
        {"2: match in the row", Stream(2, 0, 1, 12, {0x00, 0x12, 0x34,  0xC0,  0xF7, 0x01, 0x00, 0x02}, 2),
         {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34,
          0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34}},
        // One literal pixel, then the rest of the second row and one row more as above.
        {"2: same rows", Stream(2, 0, 3, 1, {0x00, 0xF8, 0x00,  0xF8, 0x01}, 2), {0xF8, 0, 0xF8, 0, 0xF8, 0}},
        // A table of red and blue; red and blue from it, a run of two; then those first two pixels'
        // operation replayed (3 bytes from 4 back), a green literal and a run of it.
        {"3: table and replay", kTableAndReplay,
         {0xF8, 0, 0, 0x1F, 0, 0x1F, 0, 0x1F,
          0xF8, 0, 0, 0x1F, 0x07, 0xE0, 0x07, 0xE0}},
    };
    // clang-format on
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = DecodeMemory(c.stream);
        EXPECT_EQ(decoded.openCode, 0);
        EXPECT_EQ(decoded.lastCode, VANDREL_DECODE_E_DONE);
        EXPECT_EQ(decoded.pixels, c.pixels);
    }
}

struct Feed {
    const Bytes* stream;
};

// Hands out one to three bytes a call, as storage read in small blocks does.
std::size_t ReadSome(void* context, std::size_t offset, std::uint8_t* buffer, std::size_t count) {
    Feed& feed = *static_cast<Feed*>(context);
    if (offset >= feed.stream->size()) return 0;
    const std::size_t n = std::min({count, feed.stream->size() - offset, offset % 3 + 1});
    std::copy_n(feed.stream->begin() + static_cast<std::ptrdiff_t>(offset), n, buffer);
    return n;
}

TEST(Decode, reader_gives_the_same_rows_as_memory) {
    const Bytes version1 =
        Stream(0, 1, 3, 4, {0x81, 0, 0, 63, 0x00, 63, 0, 0, 0xFF, 0x03, 0x01, 0, 63, 0, 63, 63, 63, 0xFF, 0x01});
    for (const Bytes& stream : {version1, kTableAndReplay}) {
        Feed feed{&stream};
        vandrel_decoder d;
        const Decoded read = DecodeRows(d, vandrel_decode_open_reader_at(&d, ReadSome, &feed));
        EXPECT_EQ(read.openCode, 0);
        EXPECT_EQ(read.pixels, DecodeMemory(stream).pixels);
        Bytes cut(stream.begin(), stream.end() - 1);
        Feed cutFeed{&cut};
        EXPECT_EQ(DecodeRows(d, vandrel_decode_open_reader_at(&d, ReadSome, &cutFeed)).lastCode, VANDREL_DECODE_E_CUT);
    }
}

struct RefusedCase {
    const char* name;
    Bytes stream;
    int openCode;
    int rowCode;  // the first failing row's, when the open succeeds
};

TEST(Decode, answers_a_code_for_what_it_cannot_show) {
    const RefusedCase cases[] = {
        {"empty", {}, VANDREL_DECODE_E_CUT, 0},
        {"header cut", {'V', 'R', 'L', 'E', 1, 0}, VANDREL_DECODE_E_CUT, 0},
        {"other magic", {'V', 'R', 'L', 'F', 1, 0, 0, 0, 1, 0, 1, 0x00, 1, 2, 3}, VANDREL_DECODE_E_MAGIC, 0},
        {"later version", {'V', 'R', 'L', 'E', 4, 0, 0, 0, 1, 0, 1}, VANDREL_DECODE_E_VERSION, 0},
        {"version 0", {'V', 'R', 'L', 'E', 0, 0, 0, 0, 1, 0, 1}, VANDREL_DECODE_E_VERSION, 0},
        {"a later version's flag", Stream(2, 8, 1, 1, {0x00, 1, 2}, 2), VANDREL_DECODE_E_VERSION, 0},
        {"unknown layout", Stream(VANDREL_LAYOUT_COUNT, 0, 1, 1, {0x00, 1, 2}), VANDREL_DECODE_E_LAYOUT, 0},
        {"unknown wiring", Stream(0, 2, 1, 1, {0x00, 1, 2, 3}), VANDREL_DECODE_E_LAYOUT, 0},
        {"no operations", Stream(0, 0, 1, 1, {}), 0, VANDREL_DECODE_E_CUT},
        {"literal cut in a pixel", Stream(0, 0, 1, 2, {0x01, 1, 2, 3, 4}), 0, VANDREL_DECODE_E_CUT},
        {"run without its pixel", Stream(2, 0, 1, 2, {0x80, 7}), 0, VANDREL_DECODE_E_CUT},
        {"extended operation cut", Stream(2, 0, 2, 2, {0x80, 7, 7, 0xFF, 0x80}), 0, VANDREL_DECODE_E_CUT},
        {"copy in the top row", Stream(2, 0, 2, 2, {0xFF, 0x03}), 0, VANDREL_DECODE_E_CORRUPT},
        {"run past the picture", Stream(2, 0, 1, 1, {0x80, 7, 7}), 0, VANDREL_DECODE_E_CORRUPT},
        {"long run past the picture", Stream(2, 0, 2, 2, {0xFF, 0xFF, 0xFF, 7, 7}), 0, VANDREL_DECODE_E_CORRUPT},
        {"a byte after the last pixel", Stream(2, 0, 1, 1, {0x00, 7, 7, 0x00}), 0, VANDREL_DECODE_E_TRAILING},
        {"2: a byte after the last pixel", Stream(2, 0, 1, 1, {0x00, 7, 7, 0xC0}, 2), 0, VANDREL_DECODE_E_TRAILING},
        {"2: kept operation", Stream(2, 0, 1, 1, {0xFC, 7}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: kept last operation", Stream(2, 0, 1, 1, {0xF9}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: literal past the row", Stream(2, 0, 2, 1, {0x01, 1, 2, 3, 4}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: above in the top row", Stream(2, 0, 2, 1, {0xE0}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: same rows in the top row", Stream(2, 0, 2, 1, {0xF8, 0}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: same rows past the picture", Stream(2, 0, 2, 1, {0x00, 1, 2, 0xF8, 1}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: match before the row", Stream(2, 0, 1, 3, {0x00, 1, 2, 0xF0, 0x00, 0x02}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: match of distance 0", Stream(2, 0, 1, 3, {0x00, 1, 2, 0xF0, 0x00, 0x00}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: match past the row above", Stream(2, 0, 2, 3, {0x02, 1, 2, 3, 4, 5, 6, 0xF0, 0x80, 0x02}, 2), 0,
         VANDREL_DECODE_E_CORRUPT},
        {"2: match above in the top row", Stream(2, 0, 1, 3, {0xF0, 0x80, 0x00}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"2: small steps cut", Stream(2, 0, 1, 3, {0x42, 0x99}, 2), 0, VANDREL_DECODE_E_CUT},
        {"2: count's byte cut", Stream(2, 0, 1, 400, {0x3F}, 2), 0, VANDREL_DECODE_E_CUT},
        {"3: a flag of a later version", Stream(2, 16, 1, 1, {0x00, 0, 0}, 3), VANDREL_DECODE_E_VERSION, 0},
        {"3: table cut", Stream(2, 8, 1, 1, {3, 1, 2, 3}, 3), VANDREL_DECODE_E_CUT, 0},
        {"3: table beside a palette", Stream(2, 12, 1, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 3), VANDREL_DECODE_E_CORRUPT, 0},
        {"3: tabled without a table", Stream(2, 0, 1, 1, {0xB0, 0}, 3), 0, VANDREL_DECODE_E_CORRUPT},
        {"3: index past the table", Stream(2, 8, 1, 1, {0, 1, 2, 0xB0, 1}, 3), 0, VANDREL_DECODE_E_CORRUPT},
        {"3: index past the table, then cut", Stream(2, 8, 1, 4, {0, 1, 2, 0xB3, 0, 5}, 3), 0,
         VANDREL_DECODE_E_CORRUPT},
        // Rows of one pixel: a literal at offset 11; a replay of it at 14; then a replay of that replay,
        // of more bytes than lie before it, from before the stream, and of two pixels' operations.
        {"3: replay of a replay", Stream(2, 0, 3, 1, {0x00, 1, 2, 0xA2, 0x00, 0x03, 0xA2, 0x00, 0x03}, 3), 0,
         VANDREL_DECODE_E_CORRUPT},
        {"3: replay of itself", Stream(2, 0, 2, 1, {0x00, 1, 2, 0xA3, 0x00, 0x03}, 3), 0, VANDREL_DECODE_E_CORRUPT},
        {"3: replay before the stream", Stream(2, 0, 2, 1, {0x00, 1, 2, 0xA0, 0x00, 0x0F}, 3), 0,
         VANDREL_DECODE_E_CORRUPT},
        {"3: replay past the row", Stream(2, 0, 3, 1, {0x00, 1, 2, 0xC0, 0xA3, 0x00, 0x04}, 3), 0,
         VANDREL_DECODE_E_CORRUPT},
        {"3: replay cutting an operation", Stream(2, 0, 2, 1, {0x00, 1, 2, 0xA1, 0x00, 0x03}, 3), 0,
         VANDREL_DECODE_E_CORRUPT},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = DecodeMemory(c.stream);
        EXPECT_EQ(decoded.openCode, c.openCode);
        if (c.openCode == 0) {
            EXPECT_EQ(decoded.lastCode, c.rowCode);
        }
        // Read through a reader, the same codes at the same calls.
        Feed feed{&c.stream};
        vandrel_decoder d;
        const Decoded read = DecodeRows(d, vandrel_decode_open_reader_at(&d, ReadSome, &feed));
        EXPECT_EQ(read.openCode, decoded.openCode);
        EXPECT_EQ(read.lastCode, decoded.lastCode);
        // A failed open leaves no sides to size a row by.
        if (c.openCode != 0) {
            EXPECT_FALSE(decoded.sides || read.sides);
        }
        EXPECT_STRNE(vandrel_decode_error(c.openCode != 0 ? c.openCode : c.rowCode), vandrel_decode_error(0));
    }
}

TEST(Decode, null_arguments_answer_the_argument_code_from_then_on) {
    vandrel_decoder d;
    std::uint8_t row[4];
    EXPECT_EQ(vandrel_decode_open(nullptr, row, 4), VANDREL_DECODE_E_ARGUMENT);
    EXPECT_EQ(vandrel_decode_open_reader_at(&d, nullptr, nullptr), VANDREL_DECODE_E_ARGUMENT);
    EXPECT_EQ(vandrel_decode_row(&d, row), VANDREL_DECODE_E_ARGUMENT);
    EXPECT_EQ(vandrel_decode_open(&d, nullptr, 10), VANDREL_DECODE_E_ARGUMENT);
    EXPECT_EQ(vandrel_decode_row(&d, row), VANDREL_DECODE_E_ARGUMENT);
    const Bytes stream = Stream(2, 0, 2, 1, {0x00, 7, 7, 0xC0}, 2);
    ASSERT_EQ(vandrel_decode_open(&d, stream.data(), stream.size()), 0);
    EXPECT_EQ(vandrel_decode_row(&d, nullptr), VANDREL_DECODE_E_ARGUMENT);
    EXPECT_EQ(vandrel_decode_row(&d, row), VANDREL_DECODE_E_ARGUMENT);
}

TEST(Decode, reads_sides_of_a_half_range_and_more) {
    const Bytes stream = Stream(2, 0, 0x8001, 0xFFFF, {}, 2);
    vandrel_decoder d;
    ASSERT_EQ(vandrel_decode_open(&d, stream.data(), stream.size()), 0);
    EXPECT_EQ(d.height, 0x8001);
    EXPECT_EQ(d.width, 0xFFFF);
    EXPECT_EQ(d.version, 2);
}

// A stream with planes, every row of each plane: the palette, the colours or indices, the alpha levels.
struct Planes {
    int openCode = 0, paletteCode = 0, lastCode = 0;
    Bytes palette, rows, alpha;
};

Planes DecodePlanes(const Bytes& stream) {
    Planes result;
    vandrel_decoder d;
    result.openCode = vandrel_decode_open(&d, stream.data(), stream.size());
    if (result.openCode != 0) return result;
    result.palette.assign(d.index_bits ? (std::size_t{1} << d.index_bits) * d.bytes_per_pixel : 0, 0);
    if (d.index_bits) result.paletteCode = vandrel_decode_palette(&d, result.palette.data());
    const std::size_t rowBytes = d.index_bits ? d.width : std::size_t{d.width} * d.bytes_per_pixel;
    Bytes row(rowBytes + kGuard, 0xA5), alpha(std::size_t{d.width} + kGuard, 0xA5);
    for (unsigned y = 0; y <= d.height; ++y) {
        result.lastCode = vandrel_decode_planes(&d, row.data(), alpha.data());
        EXPECT_TRUE(std::all_of(row.begin() + rowBytes, row.end(), [](std::uint8_t b) { return b == 0xA5; }));
        EXPECT_TRUE(std::all_of(alpha.begin() + d.width, alpha.end(), [](std::uint8_t b) { return b == 0xA5; }));
        if (result.lastCode != 0) break;
        result.rows.insert(result.rows.end(), row.begin(), row.begin() + rowBytes);
        if (d.alpha_bits) result.alpha.insert(result.alpha.end(), alpha.begin(), alpha.begin() + d.width);
    }
    return result;
}

TEST(Decode, GivesPalettesIndicesAndAlphaLevels) {
    struct Case {
        const char* name;
        Bytes stream;
        Bytes palette, rows, alpha;
    };
    // clang-format off
    const Case cases[] = {
        // 3 x 2, rgb565, 4 colours (2-bit indices) and 4-bit alpha. Palette: black, red, green, blue.
        // Row 0: indices literal 1 2 3, alpha a run of 3 x 15; row 1: indices as above, alpha literal 0 8 15.
        {"palette and alpha", Stream(2, 6, 2, 3, {2, 4,  0, 0, 0xF8, 0, 0x07, 0xE0, 0, 0x1F,
                                                  0x02, 1, 2, 3,  0x82, 15,  0xC2,  0x02, 0, 8, 15}, 2),
         {0, 0, 0xF8, 0, 0x07, 0xE0, 0, 0x1F}, {1, 2, 3, 1, 2, 3}, {15, 15, 15, 0, 8, 15}},
        // 2 x 2, rgb565, a 1-bit alpha plane beside the colours: each row's colours, then its alpha.
        {"alpha beside colours", Stream(2, 2, 2, 2, {0, 1,  0x01, 0xF8, 0, 0, 0x1F,  0x01, 1, 0,  0xE1,  0xC1}, 2),
         {}, {0xF8, 0, 0, 0x1F, 0xF8, 0, 0, 0x1F}, {1, 0, 1, 0}},
        // 1 x 3: the colours' "same rows" covers rows 1 and 2, whose alpha rows still follow each.
        {"alpha under same rows", Stream(2, 2, 3, 1, {0, 8,  0x00, 0xF8, 0,  0x00, 0x80,  0xF8, 0x01,  0x80, 0x40,  0xC0}, 2),
         {}, {0xF8, 0, 0xF8, 0, 0xF8, 0}, {0x80, 0x40, 0x40}},
        // A long literal of indices: 0x7F and 2 more, 130 8-bit indices of 256 colours, the palette skipped.
        {"long literal", [] {
             Bytes ops{8, 0};
             ops.insert(ops.end(), 256 * 3, 7);
             ops.push_back(0x7F);
             ops.push_back(2);
             for (unsigned i = 0; i < 130; ++i) ops.push_back(static_cast<std::uint8_t>(i));
             return Stream(0, 4, 1, 130, ops, 2);
         }(),
         Bytes(256 * 3, 7), [] { Bytes r; for (unsigned i = 0; i < 130; ++i) r.push_back(static_cast<std::uint8_t>(i)); return r; }(), {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Planes decoded = DecodePlanes(c.stream);
        EXPECT_EQ(decoded.openCode, 0);
        EXPECT_EQ(decoded.paletteCode, 0);
        EXPECT_EQ(decoded.lastCode, VANDREL_DECODE_E_DONE);
        EXPECT_EQ(decoded.palette, c.palette);
        EXPECT_EQ(decoded.rows, c.rows);
        EXPECT_EQ(decoded.alpha, c.alpha);
    }
}

TEST(Decode, RefusesPlanesItCannotHold) {
    const struct {
        const char* name;
        Bytes stream;
        int openCode, lastCode;
    } cases[] = {
        {"alpha of 2 bits", Stream(2, 2, 1, 1, {0, 2, 0x00, 0, 0, 0x00, 1}, 2), VANDREL_DECODE_E_CORRUPT, 0},
        {"palette flag without its bits", Stream(2, 4, 1, 1, {0, 0, 0x00, 0}, 2), VANDREL_DECODE_E_CORRUPT, 0},
        {"a flag of a later version", Stream(2, 8, 1, 1, {0x00, 0, 0}, 2), VANDREL_DECODE_E_VERSION, 0},
        {"planes in version 1", Stream(2, 2, 1, 1, {0, 1, 0x00, 0, 0, 0x00, 1}, 1), VANDREL_DECODE_E_LAYOUT, 0},
        {"an index past the palette", Stream(2, 4, 1, 1, {1, 0, 0, 0, 0, 0, 0x00, 2}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"an alpha level past its bits", Stream(2, 2, 1, 1, {0, 1, 0x00, 0, 0, 0x80, 2}, 2), 0,
         VANDREL_DECODE_E_CORRUPT},
        {"above in the top row", Stream(2, 4, 1, 1, {1, 0, 0, 0, 0, 0, 0xC0}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"a run past the row", Stream(2, 4, 1, 1, {1, 0, 0, 0, 0, 0, 0x81, 1}, 2), 0, VANDREL_DECODE_E_CORRUPT},
        {"cut in the palette", Stream(2, 4, 1, 1, {1, 0, 0, 0, 0}, 2), 0, VANDREL_DECODE_E_CUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Planes decoded = DecodePlanes(c.stream);
        EXPECT_EQ(decoded.openCode, c.openCode);
        if (c.openCode == 0) {
            EXPECT_EQ(c.lastCode, decoded.paletteCode != 0 ? decoded.paletteCode : decoded.lastCode);
        }
    }
    // Without a buffer for the alpha levels a row cannot be given.
    const Bytes alpha = Stream(2, 2, 1, 1, {0, 1, 0x00, 0, 0, 0x00, 1}, 2);
    vandrel_decoder d;
    ASSERT_EQ(vandrel_decode_open(&d, alpha.data(), alpha.size()), 0);
    std::uint8_t row[2];
    EXPECT_EQ(vandrel_decode_row(&d, row), VANDREL_DECODE_E_ARGUMENT);
}

}  // namespace
