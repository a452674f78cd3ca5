// Fuzz target for the firmware decoder (vandrel/decode.h). The input bytes are a compressed stream,
// decoded from memory and again through a reader that hands them out in uneven pieces: both must give
// the same rows and codes, never touch a byte past the row, and keep answering the code of a failure.
// A small picture that decodes whole must come back the same through the encoder and the decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
// The decoder compiled here, so that the fuzzer's instrumentation and the sanitizers see inside it (the
// library's copy is then not linked).
#define VANDREL_DECODE_IMPLEMENTATION
#define VANDREL_DECODE_VERSION_1
#define VANDREL_DECODE_PLANES
#include "vandrel/decode.h"
#include "writers/compressed_stream.h"
#include "writers/pixel_bytes.h"

namespace {

// Pixels decoded per input at most, so that a header claiming 65535 x 65535 stays quick.
constexpr std::uint64_t kPixelBudget = 1u << 16;
constexpr std::size_t kGuard = 16;
constexpr std::uint8_t kGuardByte = 0xA5;

struct Feed {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t calls = 0;
};

std::size_t ReadUneven(void* context, std::size_t offset, std::uint8_t* buffer, std::size_t count) {
    Feed& feed = *static_cast<Feed*>(context);
    std::size_t n = feed.calls++ % 7 + 1;
    if (offset >= feed.size) return 0;
    if (n > count) n = count;
    if (n > feed.size - offset) n = feed.size - offset;
    std::memcpy(buffer, feed.data + offset, n);
    return n;
}

struct Rows {
    int open = 0;
    int last = 0;
    std::uint16_t width = 0, height = 0;
    std::uint8_t layout = 0, blueFirst = 0;
    std::vector<std::uint8_t> pixels;  // every row decoded, in order (indices with a palette)
    std::vector<std::uint8_t> planes;  // the palette, then every row's alpha levels
    bool whole = false;                // every row decoded
};

// Every layout the decoder opens has its row in kPixelLayouts.
PixelLayout LayoutOf(std::uint8_t number) {
    const std::optional<PixelLayout> layout = LayoutOfStreamNumber(number);
    FUZZ_CHECK(layout.has_value());
    return layout.value_or(PixelLayout::Rgb666);
}

Rows DecodeAll(vandrel_decoder& d, int openCode) {
    Rows rows;
    rows.open = openCode;
    FUZZ_CHECK(openCode <= 0 && openCode >= VANDREL_DECODE_E_PLANES);
    if (openCode != 0) {
        std::uint8_t row[1];
        FUZZ_CHECK(vandrel_decode_row(&d, row) == openCode);
        return rows;
    }
    rows.width = d.width, rows.height = d.height, rows.layout = d.layout, rows.blueFirst = d.blue_first;
    FUZZ_CHECK(d.layout < VANDREL_LAYOUT_COUNT && d.blue_first <= 1);
    FUZZ_CHECK(d.bytes_per_pixel == BytesPerPixel(LayoutOf(d.layout)));
    // With a palette a row holds one index a pixel; the palette and the alpha levels come beside it.
    const bool planes = d.index_bits != 0 || d.alpha_bits != 0;
    FUZZ_CHECK(d.index_bits == 0 || d.index_bits == 1 || d.index_bits == 2 || d.index_bits == 4 || d.index_bits == 8);
    FUZZ_CHECK(d.alpha_bits == 0 || d.alpha_bits == 1 || d.alpha_bits == 4 || d.alpha_bits == 8);
    const std::size_t rowBytes = std::size_t{d.width} * (d.index_bits != 0 ? 1u : d.bytes_per_pixel);
    std::vector<std::uint8_t> row(rowBytes + kGuard, kGuardByte), alpha(d.width + kGuard, kGuardByte);
    if (d.index_bits != 0) {
        const std::size_t paletteBytes = (std::size_t{1} << d.index_bits) * d.bytes_per_pixel;
        std::vector<std::uint8_t> palette(paletteBytes + kGuard, kGuardByte);
        const int code = vandrel_decode_palette(&d, palette.data());
        for (std::size_t i = paletteBytes; i < palette.size(); ++i) FUZZ_CHECK(palette[i] == kGuardByte);
        FUZZ_CHECK(code <= 0 && code >= VANDREL_DECODE_E_PLANES);
        if (code == 0) rows.planes.assign(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(paletteBytes));
    }
    std::uint64_t decoded = 0;
    for (unsigned y = 0; y <= d.height && decoded <= kPixelBudget; ++y, decoded += d.width + 1u) {
        rows.last = planes ? vandrel_decode_planes(&d, row.data(), alpha.data()) : vandrel_decode_row(&d, row.data());
        for (std::size_t i = rowBytes; i < row.size(); ++i) FUZZ_CHECK(row[i] == kGuardByte);
        for (std::size_t i = d.width; i < alpha.size(); ++i) FUZZ_CHECK(alpha[i] == kGuardByte);
        if (rows.last != 0) {
            FUZZ_CHECK(rows.last < 0 && rows.last >= VANDREL_DECODE_E_PLANES);
            FUZZ_CHECK((planes ? vandrel_decode_planes(&d, row.data(), alpha.data())
                               : vandrel_decode_row(&d, row.data())) == rows.last);
            rows.whole = y == d.height && rows.last == VANDREL_DECODE_E_DONE;
            break;
        }
        rows.pixels.insert(rows.pixels.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(rowBytes));
        if (d.alpha_bits != 0) rows.planes.insert(rows.planes.end(), alpha.begin(), alpha.begin() + d.width);
    }
    return rows;
}

class ShownPicture final : public Picture {
public:
    ShownPicture(const Rows& rows) : rows_(rows), rgb_(3 * rows.pixels.size()) {
        const std::uint32_t count = rows.width * static_cast<std::uint32_t>(rows.height);
        ShownPixels(LayoutOf(rows.layout), rows.blueFirst, rows.pixels.data(), count, rgb_.data());
    }
    std::uint32_t Width() const override { return rows_.width; }
    std::uint32_t Height() const override { return rows_.height; }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        std::memcpy(rgb, &rgb_[3 * (std::size_t{y} * rows_.width + x)], 3 * std::size_t{count});
    }
    const std::vector<std::uint8_t>& Shown() const { return rgb_; }

private:
    const Rows& rows_;
    std::vector<std::uint8_t> rgb_;
};

// What the decoded picture shows must survive the encoder and the decoder unchanged.
void CheckRoundTrip(const Rows& rows) {
    if (!rows.whole || !rows.planes.empty() || std::uint64_t{rows.width} * rows.height > 4096) return;
    const ShownPicture shown(rows);
    std::vector<std::uint8_t> stream;
    FUZZ_CHECK(EncodeCompressedStream(shown, LayoutOf(rows.layout), rows.blueFirst != 0,
                                      [&](const std::uint8_t* bytes, std::size_t n) {
                                          stream.insert(stream.end(), bytes, bytes + n);
                                          return true;
                                      })
                   .Ok());
    vandrel_decoder d;
    const Rows again = DecodeAll(d, vandrel_decode_open(&d, stream.data(), stream.size()));
    FUZZ_CHECK(again.whole);
    const ShownPicture shownAgain(again);
    FUZZ_CHECK(shownAgain.Shown() == shown.Shown());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vandrel_decoder memory;
    const Rows fromMemory = DecodeAll(memory, vandrel_decode_open(&memory, data, size));
    Feed feed{data, size};
    vandrel_decoder reader;
    const Rows fromReader = DecodeAll(reader, vandrel_decode_open_reader_at(&reader, ReadUneven, &feed));
    FUZZ_CHECK(fromMemory.open == fromReader.open && fromMemory.last == fromReader.last);
    FUZZ_CHECK(fromMemory.pixels == fromReader.pixels && fromMemory.planes == fromReader.planes);
    CheckRoundTrip(fromMemory);
    return 0;
}
