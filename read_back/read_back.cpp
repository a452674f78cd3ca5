// Reading outputs back: which kind of output the bytes are, their sides and pixel bytes, and the image
// the display shows. Compressed streams go through the firmware decoder itself.
#include "read_back/read_back.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "array_text_reader.h"
#include "picture/picture.h"
// The palette and plane functions are declared for this reader, which the library's decoder has.
#define VANDREL_DECODE_PLANES
#include "vandrel/decode.h"
#include "writers/alpha_plane.h"
#include "writers/lz4_frame.h"
#include "writers/packed_values.h"
#include "writers/palette.h"
#include "writers/pixel_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the message is set; `shown` stays null and the layout keeps its default.
ReadBackResult Failed(std::string why) {
    ReadBackResult result;
    result.failure = std::move(why);
    return result;
}

// Appends a row of layout bytes to the image as the display shows it.
void ShowRow(BitmapImage* image, std::uint32_t y, PixelLayout layout, bool blueFirst, const std::uint8_t* bytes) {
    // The row is converted to 8-bit RGB in one ShownPixels call, then set pixel by pixel. `bytes`
    // must hold a full row of `width` pixels in the layout.
    const std::uint32_t width = BitmapWidth(image);
    std::vector<std::uint8_t> rgb(3 * std::size_t{width});
    ShownPixels(layout, blueFirst, bytes, width, rgb.data());
    for (std::uint32_t x = 0; x < width; ++x) SetPixelRgb(image, x, y, rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
}

// A zero side is rejected before CreateBitmap is asked for an image.
ReadBackResult NewImage(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return Failed("describes a picture without pixels");
    BitmapImagePtr image(CreateBitmap(width, height, 24));
    if (!image) return Failed("needs more memory than there is for its picture");
    ReadBackResult result;
    result.shown = std::move(image);
    return result;
}

// `pixels` must hold `height` rows of BytesPerPixel x width bytes each. When NewImage fails,
// `shown` is null, no rows are drawn and its failure passes straight through.
ReadBackResult ShowPixels(std::uint32_t width, std::uint32_t height, PixelLayout layout, bool blueFirst,
                          const std::uint8_t* pixels) {
    ReadBackResult result = NewImage(width, height);
    result.layout = layout;
    result.blueFirst = blueFirst;
    const std::size_t rowBytes = std::size_t{BytesPerPixel(layout)} * width;
    for (std::uint32_t y = 0; result.shown && y < height; ++y)
        ShowRow(result.shown.get(), y, layout, blueFirst, pixels + y * rowBytes);
    return result;
}

// "a or b": the layouts whose C text holds words.
std::string WordLayoutNames() {
    // Three word layouts read "a, b or c", two read "a or b", and one reads just its name.
    std::vector<std::string_view> names;
    for (const LayoutDescription& d : kPixelLayouts)
        if (d.cWords) names.push_back(d.name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return text;
}

// The bytes of an output with a palette or an alpha plane, each part found and its length checked.
struct PlaneBytes {
    const std::uint8_t* palette = nullptr;  // colours x the layout's bytes
    const std::uint8_t* colours = nullptr;  // the layout's bytes, or packed indices
    const std::uint8_t* alpha = nullptr;
};

// With a palette, each row packs its indices at IndexBits bits and is sized by PackedRowBytes on
// its own. Without one, it is the layout's bytes for every pixel. Called with a height of 1, it
// gives one row's stride.
std::size_t ColourPlaneBytes(std::uint32_t width, std::uint32_t height, PixelLayout layout, PlanesWritten planes) {
    return planes.paletteColours != 0 ? PackedRowBytes(width, IndexBits(planes.paletteColours)) * height
                                      : std::size_t{BytesPerPixel(layout)} * width * height;
}

std::string PlanesSized(std::size_t count, std::uint32_t width, std::uint32_t height, PixelLayout layout,
                        PlanesWritten planes) {
    // The message lists each plane's expected size next to the byte count actually found, so the
    // user can see which option disagrees.
    const std::size_t palette = std::size_t{BytesPerPixel(layout)} * planes.paletteColours;
    const std::size_t colours = ColourPlaneBytes(width, height, layout, planes);
    const std::size_t alpha = planes.alphaBits ? PackedRowBytes(width, planes.alphaBits) * height : 0;
    return "holds " + std::to_string(count) + " bytes after its sides, but " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels take " + std::to_string(palette + colours + alpha) + " (" +
           std::to_string(palette) + " of palette, " + std::to_string(colours) + " of pixels, " +
           std::to_string(alpha) + " of alpha); give the --layout, --palette and --alpha it was written with";
}

// The palette is turned into RGB once. Each colour row is then either drawn from layout bytes or
// unpacked into indices and looked up. The alpha plane is unpacked into levels and kept apart
// rather than blended.
ReadBackResult ShowPlanes(std::uint32_t width, std::uint32_t height, PixelLayout layout, bool blueFirst,
                          PlanesWritten planes, const PlaneBytes& bytes) {
    ReadBackResult result = NewImage(width, height);
    if (!result.shown) return result;
    result.layout = layout;
    result.blueFirst = blueFirst;
    // The palette is left empty when there is no palette.
    std::vector<std::uint8_t> shownPalette(3 * std::size_t{planes.paletteColours});
    if (planes.paletteColours != 0)
        ShownPixels(layout, blueFirst, bytes.palette, planes.paletteColours, shownPalette.data());
    const std::size_t colourRow = ColourPlaneBytes(width, 1, layout, planes);
    // One index buffer serves every row.
    std::vector<std::uint8_t> indices(width);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes.colours + y * colourRow;
        if (planes.paletteColours == 0) {
            ShowRow(result.shown.get(), y, layout, blueFirst, row);
            continue;
        }
        UnpackValues(row, width, IndexBits(planes.paletteColours), indices.data());
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* colour = shownPalette.data() + 3 * std::size_t{indices[x]};
            SetPixelRgb(result.shown.get(), x, y, colour[0], colour[1], colour[2]);
        }
    }
    // Alpha is stored one level per pixel, row by row, spread by ShownAlpha. For 4-bit alpha, each
    // level 0..15 becomes its shown value.
    if (planes.alphaBits != 0) {
        result.alphaBits = planes.alphaBits;
        result.alpha.resize(std::size_t{width} * height);
        const std::size_t alphaRow = PackedRowBytes(width, planes.alphaBits);
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* levels = result.alpha.data() + std::size_t{width} * y;
            UnpackValues(bytes.alpha + y * alphaRow, width, planes.alphaBits, levels);
            for (std::uint32_t x = 0; x < width; ++x) levels[x] = ShownAlpha(levels[x], planes.alphaBits);
        }
    }
    return result;
}

// The size is checked before the four magic bytes are compared, so short input never reads past
// its end.
bool IsCompressed(const std::uint8_t* bytes, std::size_t size) {
    return size >= 4 && std::string_view(reinterpret_cast<const char*>(bytes), 4) == VANDREL_STREAM_MAGIC;
}

// A compressed stream through the firmware decoder: its palette, then each row's colours or indices
// and alpha levels, packed as the raw stream holds them and shown as it is.
ReadBackResult ShowCompressed(const std::uint8_t* bytes, std::size_t size) {
    vandrel_decoder decoder;
    int code = vandrel_decode_open(&decoder, bytes, size);
    // Opening reads and checks the stream's header; any failure is reported with the decoder's own
    // wording.
    if (code != 0) return Failed(std::string("is not a stream this program reads: ") + vandrel_decode_error(code));
    // The decoder opens only the layouts it lists, and the tests hold that list to kPixelLayouts.
    const PixelLayout layout = LayoutOfStreamNumber(decoder.layout).value_or(PixelLayout::Rgb666);
    const std::uint32_t width = decoder.width;
    PlanesWritten planes;
    planes.alphaBits = decoder.alpha_bits;
    // The palette holds 2 to the index bits colours, so 4 index bits mean 16 colours. No index
    // bits means no palette.
    planes.paletteColours = decoder.index_bits != 0 ? 1u << decoder.index_bits : 0;
    const auto cannot = [](int code) {
        return Failed("has a compressed stream that cannot be read: " + std::string(vandrel_decode_error(code)));
    };
    Bytes palette(std::size_t{planes.paletteColours} * decoder.bytes_per_pixel), colours, alpha;
    if (planes.paletteColours != 0 && (code = vandrel_decode_palette(&decoder, palette.data())) != 0)
        return cannot(code);
    // With a palette, each row holds one index byte per pixel; otherwise it holds the layout's
    // bytes. `levels` holds one alpha level per pixel.
    Bytes row(planes.paletteColours != 0 ? width : std::size_t{decoder.bytes_per_pixel} * width), levels(width);
    Bytes packed(width);
    // A zero width decodes no rows; ShowPlanes then fails in NewImage with "without pixels".
    for (std::uint32_t y = 0; y < decoder.height && width != 0; ++y) {
        if ((code = vandrel_decode_planes(&decoder, row.data(), levels.data())) != 0) return cannot(code);
        if (planes.paletteColours != 0) {
            // Indices and levels are packed again the way a raw stream holds them, so ShowPlanes
            // reads compressed and raw outputs with the same code. One `packed` buffer serves both
            // planes.
            PackValues(row.data(), width, decoder.index_bits, packed.data());
            colours.insert(colours.end(), packed.begin(), packed.begin() + PackedRowBytes(width, decoder.index_bits));
        } else {
            colours.insert(colours.end(), row.begin(), row.end());
        }
        if (planes.alphaBits != 0) {
            PackValues(levels.data(), width, planes.alphaBits, packed.data());
            alpha.insert(alpha.end(), packed.begin(), packed.begin() + PackedRowBytes(width, planes.alphaBits));
        }
    }
    return ShowPlanes(width, decoder.height, layout, decoder.blue_first != 0, planes,
                      {palette.data(), colours.data(), alpha.data()});
}

std::string Sized(std::size_t count, std::uint32_t width, std::uint32_t height, PixelLayout layout) {
    return "holds " + std::to_string(count) + " pixel bytes, but " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels at " + std::to_string(BytesPerPixel(layout)) + " bytes a pixel take " +
           std::to_string(std::size_t{BytesPerPixel(layout)} * width * height) +
           "; give the --layout it was written with";
}

// Pixel bytes after a height-then-width prefix, as raw streams and the window's array carry them.
ReadBackResult ShowPrefixed(const std::uint8_t* bytes, std::size_t size, PixelLayout layout, bool blueFirst) {
    if (size < 4) return Failed("is too short for the size prefix of a raw colour stream");
    // The prefix is big-endian height, then width: 00 F0 01 40 reads as height 240 and width 320.
    const std::uint32_t height = bytes[0] << 8 | bytes[1];
    const std::uint32_t width = bytes[2] << 8 | bytes[3];
    // The pixel bytes must match exactly, so any trailing bytes also fail. The product is taken in
    // size_t.
    if (size - 4 != std::size_t{BytesPerPixel(layout)} * width * height)
        return Failed(Sized(size - 4, width, height, layout));
    return ShowPixels(width, height, layout, blueFirst, bytes + 4);
}

// The bytes of an array of 16-bit words in a word layout.
Bytes WordBytes(const ArrayText& array, PixelLayout layout) {
    // Each word splits into two bytes in the layout's order: 0x1234 gives 34 12 in a low-first
    // layout and 12 34 otherwise.
    Bytes bytes;
    const bool lowFirst = Describe(layout).lowByteFirst;
    for (std::uint16_t word : array.values) {
        bytes.push_back(static_cast<std::uint8_t>(lowFirst ? word : word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(lowFirst ? word >> 8 : word));
    }
    return bytes;
}

// For words read without a word layout: the word layout to read them in, when every word layout
// shows the same picture (a word is a pixel's value, whichever byte order memory gives it).
std::optional<PixelLayout> OneWordPicture(const ArrayText& array, bool blueFirst) {
    // Every word layout decodes the same words. If all show identical pixels, the first is
    // returned; any difference, or no word layout at all, returns nothing.
    std::optional<PixelLayout> first;
    Bytes firstShown;
    for (const LayoutDescription& d : kPixelLayouts) {
        if (!d.cWords) continue;
        const Bytes bytes = WordBytes(array, d.layout);
        // Each word is one pixel, so two bytes become three RGB bytes.
        Bytes shown(bytes.size() / 2 * 3);
        ShownPixels(d.layout, blueFirst, bytes.data(), static_cast<std::uint32_t>(bytes.size() / 2), shown.data());
        if (!first) {
            first = d.layout;
            firstShown = std::move(shown);
        } else if (shown != firstShown) {
            return std::nullopt;
        }
    }
    return first;
}

ReadBackResult ShowPrefixedPlanes(const std::uint8_t* bytes, std::size_t size, PixelLayout layout, bool blueFirst,
                                  PlanesWritten planes);

// A raw stream, with the planes it was written with.
ReadBackResult ShowRaw(const std::uint8_t* bytes, std::size_t size, PixelLayout layout, bool blueFirst,
                       PlanesWritten planes) {
    // Planes change how the stream is laid out, so they take the planed reader; a plain stream is
    // prefix plus pixels only.
    if (planes.alphaBits != 0 || planes.paletteColours != 0)
        return ShowPrefixedPlanes(bytes, size, layout, blueFirst, planes);
    return ShowPrefixed(bytes, size, layout, blueFirst);
}

// A raw stream with planes: the size prefix, the palette, the colour plane, the alpha plane.
ReadBackResult ShowPrefixedPlanes(const std::uint8_t* bytes, std::size_t size, PixelLayout layout, bool blueFirst,
                                  PlanesWritten planes) {
    if (size < 4) return Failed("is too short for the size prefix of a raw colour stream");
    const std::uint32_t height = bytes[0] << 8 | bytes[1];
    const std::uint32_t width = bytes[2] << 8 | bytes[3];
    PlaneBytes parts;
    // The parts lie end to end after the prefix: palette, colour plane, then alpha plane.
    parts.palette = bytes + 4;
    parts.colours = parts.palette + std::size_t{BytesPerPixel(layout)} * planes.paletteColours;
    parts.alpha = parts.colours + ColourPlaneBytes(width, height, layout, planes);
    const std::size_t alpha = planes.alphaBits ? PackedRowBytes(width, planes.alphaBits) * height : 0;
    // The end of the last part must equal the byte count exactly, or the planes given do not match
    // what was written.
    if (static_cast<std::size_t>(parts.alpha - bytes) + alpha != size)
        return Failed(PlanesSized(size - 4, width, height, layout, planes));
    return ShowPlanes(width, height, layout, blueFirst, planes, parts);
}

// An LZ4 frame of a raw colour stream with its size prefix, as --compress lz4 writes it.
ReadBackResult ShowLz4(const std::uint8_t* bytes, std::size_t size, PixelLayout layout, bool blueFirst,
                       PlanesWritten planes) {
    // The largest raw stream: the prefix and 65535 x 65535 pixels of four bytes at most.
    constexpr std::uint64_t kLargest = 4 + std::uint64_t{4} * 65535 * 65535;
    std::string failure;
    // The limit on the unframed size is clipped to SIZE_MAX, so it cannot wrap where size_t is 32
    // bits. The unframed bytes are then read as a raw stream with the planes given.
    const std::optional<Bytes> plain =
        Lz4Unframe(bytes, size, static_cast<std::size_t>(std::min<std::uint64_t>(kLargest, SIZE_MAX)), failure);
    if (!plain) return Failed(failure);
    return ShowRaw(plain->data(), plain->size(), layout, blueFirst, planes);
}

ReadBackResult ShowArrayPlanes(const ArrayText& array, PixelLayout layout, bool blueFirst);

ReadBackResult ShowArray(const ArrayText& array, PixelLayout layout, bool blueFirst, PlanesWritten planes) {
    // A palette or alpha macro sends the header to the planed reader before anything else is
    // tried.
    if (array.colours || array.alphaBits) return ShowArrayPlanes(array, layout, blueFirst);
    Bytes bytes;
    if (!array.words) {
        bytes.assign(array.values.begin(), array.values.end());
        // A byte array may carry a compressed or LZ4 stream, which states its own sides. Without
        // _WIDTH and _HEIGHT, the bytes are taken as the window's array with its size prefix.
        if (IsCompressed(bytes.data(), bytes.size())) return ShowCompressed(bytes.data(), bytes.size());
        if (IsLz4Frame(bytes.data(), bytes.size()))
            return ShowLz4(bytes.data(), bytes.size(), layout, blueFirst, planes);
        if (!array.width || !array.height) return ShowPrefixed(bytes.data(), bytes.size(), layout, blueFirst);
    } else {
        // Words read with a byte layout are accepted only when every word layout shows the same
        // picture.
        if (!WritesCWords(layout)) {
            const std::optional<PixelLayout> wordLayout = OneWordPicture(array, blueFirst);
            if (!wordLayout) return Failed("holds 16-bit words: give --layout " + WordLayoutNames());
            layout = *wordLayout;
        }
        bytes = WordBytes(array, layout);
    }
    // Macros that are absent or larger than kLargestSide are refused before their product is
    // taken.
    if (!array.width || !array.height || *array.width > kLargestSide || *array.height > kLargestSide)
        return Failed("has no usable _WIDTH and _HEIGHT macros");
    if (bytes.size() != std::size_t{BytesPerPixel(layout)} * *array.width * *array.height)
        return Failed(Sized(bytes.size(), *array.width, *array.height, layout));
    return ShowPixels(*array.width, *array.height, layout, blueFirst, bytes.data());
}

// Layout bytes of an array's values: 16-bit words in the layout's byte order, or bytes as they are.
Bytes LayoutBytesOf(const ArrayValues& array, PixelLayout layout) {
    // Bytes are copied as they are. Words are split in the layout's byte order, as WordBytes does.
    Bytes bytes;
    for (std::uint16_t value : array.values) {
        if (!array.words) {
            bytes.push_back(static_cast<std::uint8_t>(value));
            continue;
        }
        const bool lowFirst = Describe(layout).lowByteFirst;
        bytes.push_back(static_cast<std::uint8_t>(lowFirst ? value : value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(lowFirst ? value >> 8 : value));
    }
    return bytes;
}

// A stdint header with NAME_COLOURS or NAME_ALPHA_BITS: its arrays in the order written.
ReadBackResult ShowArrayPlanes(const ArrayText& array, PixelLayout layout, bool blueFirst) {
    PlanesWritten planes;
    planes.paletteColours = array.colours.value_or(0);
    planes.alphaBits = array.alphaBits.value_or(0);
    // A macro of 0 counts as absent here, since value_or(0) cannot tell 0 from missing.
    if (planes.paletteColours != 0 && !IsPaletteSize(planes.paletteColours))
        return Failed("has a _COLOURS macro of " + std::to_string(planes.paletteColours) + ", not 2, 4, 16 or 256");
    if (planes.alphaBits != 0 && !IsAlphaBits(planes.alphaBits))
        return Failed("has an _ALPHA_BITS macro of " + std::to_string(planes.alphaBits) + ", not 1, 4 or 8");
    // Each plane is one array: a palette with alpha calls for 3 arrays, and alpha alone calls for
    // 2.
    const std::size_t wanted = 1 + (planes.paletteColours != 0) + (planes.alphaBits != 0);
    if (array.arrays.size() != wanted)
        return Failed("holds " + std::to_string(array.arrays.size()) + " arrays, but its macros call for " +
                      std::to_string(wanted));
    if (!array.width || !array.height || *array.width > 0xFFFF || *array.height > 0xFFFF)
        return Failed("has no usable _WIDTH and _HEIGHT macros");
    const std::uint32_t width = *array.width, height = *array.height;
    std::size_t at = 0;
    Bytes palette, colours, alpha;
    // `at` walks the arrays in the order written: palette, colours, then alpha.
    if (planes.paletteColours != 0) palette = LayoutBytesOf(array.arrays[at++], layout);
    // With a palette, the colour array holds indices, which must be bytes.
    if (array.arrays[at].words && planes.paletteColours != 0) return Failed("holds 16-bit indices, not bytes");
    // A word colour array, or a word palette, needs a word layout to split its words.
    if ((array.arrays[at].words || (planes.paletteColours != 0 && array.arrays[0].words)) && !WritesCWords(layout))
        return Failed("holds 16-bit words: give --layout " + WordLayoutNames());
    colours = LayoutBytesOf(array.arrays[at++], layout);
    if (planes.alphaBits != 0) alpha = LayoutBytesOf(array.arrays[at], layout);
    // With a zero side the size checks are skipped, and NewImage in ShowPlanes reports the picture
    // as having no pixels.
    const bool empty = width == 0 || height == 0;
    if (!empty && (palette.size() != std::size_t{BytesPerPixel(layout)} * planes.paletteColours ||
                   colours.size() != ColourPlaneBytes(width, height, layout, planes) ||
                   alpha.size() != (planes.alphaBits ? PackedRowBytes(width, planes.alphaBits) * height : 0)))
        return Failed(PlanesSized(palette.size() + colours.size() + alpha.size(), width, height, layout, planes));
    return ShowPlanes(width, height, layout, blueFirst, planes, {palette.data(), colours.data(), alpha.data()});
}

// C text is printable and declares an array; anything else is taken for a raw stream.
bool LooksLikeText(const Bytes& bytes) {
    // Any byte outside printable ASCII, other than tab, CR and LF, makes the input a raw stream.
    // Empty input passes this loop but has no "[]", so it goes to the raw reader, which finds it
    // too short.
    for (std::uint8_t b : bytes)
        if (b != '\n' && b != '\r' && b != '\t' && (b < 0x20 || b > 0x7E)) return false;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find("[]") !=
           std::string_view::npos;
}

}  // namespace

ReadBackResult ReadOutputBack(const Bytes& bytes, PixelLayout layout, bool blueFirst, PlanesWritten planes) {
    // The magic bytes are tested first, so a compressed or LZ4 stream is never mistaken for text
    // or raw pixels.
    if (IsCompressed(bytes.data(), bytes.size())) return ShowCompressed(bytes.data(), bytes.size());
    if (IsLz4Frame(bytes.data(), bytes.size())) return ShowLz4(bytes.data(), bytes.size(), layout, blueFirst, planes);
    if (!LooksLikeText(bytes)) return ShowRaw(bytes.data(), bytes.size(), layout, blueFirst, planes);
    std::string failure;
    const std::optional<ArrayText> array =
        ReadArrayText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), failure);
    if (!array) return Failed(failure);
    return ShowArray(*array, layout, blueFirst, planes);
}
