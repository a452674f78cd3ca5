// The writers of outputs with a palette or an alpha plane. Plain loops over whole rows: these outputs
// are small pictures for firmware graphics, and every row is packed before it is written.
#include "plane_writers.h"

#include <memory>
#include <vector>

#include "array_text.h"
#include "output_buffer.h"
#include "pixel_text.h"
#include "writers/alpha_plane.h"
#include "writers/packed_values.h"
#include "writers/palette.h"
#include "writers/pixel_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Calls `fn(bytes, count)` with each row of the colour plane: the layout's bytes, or packed indices.
template <typename Fn>
void ForEachColourRow(const Picture& picture, const PalettedPicture* paletted, const OutputOptions& options, Fn fn) {
    // Each row is turned into bytes in two reused buffers: `values` holds one palette index per
    // pixel, or three RGB bytes per pixel, and `row` holds the packed indices or the layout's
    // bytes for the whole row.
    const std::uint32_t width = picture.Width();
    Bytes values(paletted ? width : 3 * std::size_t{width});
    Bytes row(paletted ? PackedRowBytes(width, IndexBits(options.paletteColours))
                       : std::size_t{BytesPerPixel(options.layout)} * width);
    // Both buffers are reused for every row, so `fn` receives the same pointer each time and must
    // use the bytes before it returns.
    for (std::uint32_t y = 0; y < picture.Height(); ++y) {
        if (paletted) {
            paletted->ReadIndexRun(0, y, width, values.data());
            PackValues(values.data(), width, IndexBits(options.paletteColours), row.data());
        } else {
            ReadRow(picture, y, values.data());
            LayoutPixelBytes(options.layout, options.blueFirst, values.data(), width, row.data());
        }
        // The whole of `row` is handed over, including any padding bytes at the end of a packed
        // row.
        fn(row.data(), row.size());
    }
}

// Each alpha byte is reduced to `bits` levels by AlphaLevel and then packed at `bits` a pixel, one
// row at a time, with the same buffer reuse as ForEachColourRow.
template <typename Fn>
void ForEachAlphaRow(const Picture& picture, unsigned bits, Fn fn) {
    const std::uint32_t width = picture.Width();
    Bytes alpha(width);
    Bytes row(PackedRowBytes(width, bits));
    for (std::uint32_t y = 0; y < picture.Height(); ++y) {
        picture.ReadAlphaRun(0, y, width, alpha.data());
        for (std::uint8_t& a : alpha) a = AlphaLevel(a, bits);
        PackValues(alpha.data(), width, bits, row.data());
        fn(row.data(), row.size());
    }
}

// Entry i goes at offset i * BytesPerPixel, through the same LayoutPixelBytes as unpaletted
// pixels, so palette colours and direct colours share one byte format.
Bytes PaletteBytes(const Palette& palette, const OutputOptions& options) {
    Bytes bytes(std::size_t{BytesPerPixel(options.layout)} * palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t rgb[3] = {palette[i].red, palette[i].green, palette[i].blue};
        LayoutPixelBytes(options.layout, options.blueFirst, rgb, 1, bytes.data() + i * BytesPerPixel(options.layout));
    }
    return bytes;
}

IoResult WriteRaw(const Picture& picture, const PalettedPicture* paletted, const OutputOptions& options,
                  std::FILE* out) {
    OutputBuffer buffer(out);
    // Every piece of the raw stream goes through this byte-by-byte copy into the buffer: the
    // prefix, the palette and both planes.
    const auto put = [&buffer](const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) buffer.Put(bytes[i]);
    };
    if (options.sizePrefix) {
        const std::uint32_t w = picture.Width(), h = picture.Height();
        // Height comes before width, each as two bytes with the high byte first, and only their
        // low 16 bits are kept: 320 wide by 240 high gives 0x00,0xF0,0x01,0x40.
        const std::uint8_t prefix[4] = {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                                        static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
        put(prefix, 4);
    }
    if (paletted) {
        const Bytes entries = PaletteBytes(paletted->Colours(), options);
        put(entries.data(), entries.size());
    }
    // The colour plane is written first and the alpha plane after it, matching the order given in
    // the header's description.
    ForEachColourRow(picture, paletted, options, put);
    if (options.alphaBits != 0) ForEachAlphaRow(picture, options.alphaBits, put);
    return buffer.Finish();
}

// The elements of one stdint array: hexadecimal bytes, 12 to a line, or 16-bit words, 8 to a line.
class HexLines {
public:
    HexLines(OutputBuffer& buffer, bool words) : buffer_(buffer), words_(words) {}

    void Put(std::uint16_t value) {
        // 16 bytes covers the longest element: a 3-space indent, " 0xHHHH," and a newline make 12.
        std::uint8_t* const start = buffer_.Reserve(16);
        std::uint8_t* target = start;
        // Together with the space that starts " 0x", this gives the four-space indent of each
        // line.
        if (column_ == 0) target = static_cast<std::uint8_t*>(std::memcpy(target, "   ", 3)) + 3;
        target = words_ ? pixel_text::PutHexWord(target, value)
                        : pixel_text::PutHexByte(target, static_cast<std::uint8_t>(value));
        // A line breaks after 8 words or 12 bytes, and column_ starts counting again on the next
        // line.
        if (++column_ == (words_ ? 8u : 12u)) {
            *target++ = '\n';
            column_ = 0;
        }
        buffer_.Commit(static_cast<std::size_t>(target - start));
        // This lets End give the array a placeholder element, so it never has zero elements.
        empty_ = false;
    }
    // Layout bytes as the layout's 16-bit values, or as they are.
    void PutPixelBytes(const std::uint8_t* bytes, std::size_t count, bool lowByteFirst) {
        if (!words_) {
            for (std::size_t i = 0; i < count; ++i) Put(bytes[i]);
            return;
        }
        // Each byte pair becomes one word: with lowByteFirst, the bytes 0x34,0x12 give 0x1234;
        // without it they give 0x3412.
        for (std::size_t i = 0; i + 1 < count; i += 2)
            Put(static_cast<std::uint16_t>(lowByteFirst ? bytes[i + 1] << 8 | bytes[i] : bytes[i] << 8 | bytes[i + 1]));
    }
    void End() {
        // This closes a line left part-full. The comma after the last element stays, which a C
        // initializer allows.
        if (column_ != 0) AppendText(buffer_, "\n");
        if (empty_) AppendText(buffer_, "    0 /* no pixels */\n");
        AppendText(buffer_, "};\n");
    }

private:
    OutputBuffer& buffer_;
    bool words_;
    unsigned column_ = 0;
    bool empty_ = true;
};

void AppendUpper(OutputBuffer& buffer, const std::string& name) {
    // Only ASCII a–z are raised to upper case; any other character is copied as it is.
    for (const char c : name) buffer.Put(static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
}

void AppendMacro(OutputBuffer& buffer, const std::string& name, const char* what, unsigned value) {
    AppendText(buffer, "#define ");
    AppendUpper(buffer, name);
    // For name "logo", what "WIDTH" and value 64, the result is "#define LOGO_WIDTH 64".
    const std::string text = std::string("_") + what + " " + std::to_string(value) + "\n";
    buffer.Append(text.data(), text.size());
}

// The suffix is added to the array name without changing its case, e.g. "static const uint8_t
// logo_alpha[] ATTR = {", and the attribute is written only when one is set.
void OpenArray(OutputBuffer& buffer, const OutputOptions& options, bool words, const char* suffix) {
    AppendText(buffer, words ? "\nstatic const uint16_t " : "\nstatic const uint8_t ");
    for (const char c : options.arrayName) buffer.Put(static_cast<std::uint8_t>(c));
    AppendText(buffer, suffix);
    AppendText(buffer, "[] ");
    if (!options.cAttribute.empty()) {
        for (const char c : options.cAttribute) buffer.Put(static_cast<std::uint8_t>(c));
        AppendText(buffer, " ");
    }
    AppendText(buffer, "= {\n");
}

IoResult WriteHeader(const Picture& picture, const PalettedPicture* paletted, const OutputOptions& options,
                     std::FILE* out) {
    OutputBuffer buffer(out);
    const std::string& name = options.arrayName;
    AppendText(buffer, "#ifndef ");
    AppendUpper(buffer, name);
    AppendText(buffer, "_H\n#define ");
    AppendUpper(buffer, name);
    AppendText(buffer, "_H\n\n#include <stdint.h>\n\n");
    AppendMacro(buffer, name, "WIDTH", picture.Width());
    AppendMacro(buffer, name, "HEIGHT", picture.Height());
    if (paletted) AppendMacro(buffer, name, "COLOURS", options.paletteColours);
    if (options.alphaBits != 0) AppendMacro(buffer, name, "ALPHA_BITS", options.alphaBits);
    // Word arrays are written only for colours in the layout's own format: the palette, or
    // unpaletted pixels. Packed indices and alpha are always written as bytes.
    const bool words = WritesCWords(options.layout);
    const bool lowFirst = Describe(options.layout).lowByteFirst;
    if (paletted) {
        OpenArray(buffer, options, words, "_palette");
        HexLines entries(buffer, words);
        const Bytes bytes = PaletteBytes(paletted->Colours(), options);
        entries.PutPixelBytes(bytes.data(), bytes.size(), lowFirst);
        entries.End();
    }
    // For a paletted picture the pixel array holds packed indices, so it stays a byte array even
    // when the palette is written as words.
    OpenArray(buffer, options, words && !paletted, "");
    HexLines colours(buffer, words && !paletted);
    ForEachColourRow(picture, paletted, options, [&](const std::uint8_t* bytes, std::size_t count) {
        colours.PutPixelBytes(bytes, count, lowFirst);
    });
    colours.End();
    if (options.alphaBits != 0) {
        OpenArray(buffer, options, false, "_alpha");
        HexLines alpha(buffer, false);
        ForEachAlphaRow(picture, options.alphaBits, [&](const std::uint8_t* bytes, std::size_t count) {
            alpha.PutPixelBytes(bytes, count, false);
        });
        alpha.End();
    }
    AppendText(buffer, "\n#endif\n");
    return buffer.Finish();
}

}  // namespace

// KeptBits gives the levels the layout and wiring can show, so the palette is chosen from colours
// the output can actually store.
std::unique_ptr<PalettedPicture> MakePaletted(const Picture& picture, const OutputOptions& options) {
    const ChannelBits bits = KeptBits(options.layout, options.blueFirst);
    Palette palette = ChoosePalette(picture, options.paletteColours, bits);
    // An empty palette is reported as nullptr, the same result as running out of memory.
    if (palette.empty()) return nullptr;
    return PalettedPicture::Make(picture, std::move(palette), bits, options.dither);
}

IoResult WritePlanes(const Picture& picture, const OutputOptions& options, std::FILE* out) {
    std::unique_ptr<PalettedPicture> paletted;
    // A palette is built only when palette colours are asked for, and a failure to build one is
    // reported as OutOfMemory. Otherwise `paletted` stays null and the colour plane holds the
    // layout's bytes.
    if (options.paletteColours != 0 && !(paletted = MakePaletted(picture, options))) return IoResult::OutOfMemory();
    // Array text goes to the stdint header writer, and every other format is written as a raw
    // stream.
    if (options.format == OutputFormat::ArrayText) return WriteHeader(picture, paletted.get(), options, out);
    return WriteRaw(picture, paletted.get(), options, out);
}
