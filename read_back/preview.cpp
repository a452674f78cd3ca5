// Building and saving the preview with the bitmap module's own creation and writing.
#include "read_back/preview.h"

#include <array>

#include "output_files/output_file.h"
#include "picture/pixel_runs.h"
#include "writers/alpha_plane.h"
#include "writers/dither.h"
#include "writers/palette.h"

namespace {

// What each 8-bit value shows as at every bit count a channel may keep (1 to 8).
using ShownTable = std::array<std::uint8_t, 256>;

// Nine tables let a channel's kept bit count index the array directly. Entry 0 is never filled and
// stays all zeros. The tables are built at compile time.
constexpr std::array<ShownTable, 9> kShownTables = [] {
    std::array<ShownTable, 9> tables{};
    for (unsigned bits = 1; bits <= 8; ++bits)
        for (unsigned value = 0; value < 256; ++value)
            tables[bits][value] = ShownChannel(static_cast<std::uint8_t>(value), bits);
    return tables;
}();

}  // namespace

BitmapImagePtr MakePreview(const Picture& picture, PixelLayout layout, bool blueFirst, Turn shown, unsigned alphaBits) {
    // The kept bits of each channel, which may differ from channel to channel, pick that channel's
    // table.
    const ChannelBits bits = KeptBits(layout, blueFirst);
    const ShownTable& red = kShownTables[bits.red];
    const ShownTable& green = kShownTables[bits.green];
    const ShownTable& blue = kShownTables[bits.blue];
    // A turn that swaps sides swaps the preview's sides, so a 320 x 240 picture becomes a 240 x
    // 320 preview.
    const std::uint32_t shownWidth = shown.swapsSides ? picture.Height() : picture.Width();
    const std::uint32_t shownHeight = shown.swapsSides ? picture.Width() : picture.Height();
    BitmapImagePtr preview(CreateBitmap(shownWidth, shownHeight, 24));
    if (!preview) return nullptr;
    // The picture is read in its own order, as dithering needs; each pixel goes where the turn shows it.
    const Turn placing = shown.Inverse();
    std::array<std::uint8_t, kRunPixels> alpha;
    // Filled with 255 so that, with no alpha plane, every pixel counts as opaque and skips the
    // checkerboard. Each run is assumed to fit in kRunPixels.
    alpha.fill(255);
    ForEachRun(picture, [&](std::uint32_t x, std::uint32_t y, const std::uint8_t* rgb, std::uint32_t count) {
        if (alphaBits != 0) {
            picture.ReadAlphaRun(x, y, count, alpha.data());
            // Alpha is cut to the plane's levels and spread back, so it matches what the stored
            // alpha shows.
            for (std::uint32_t i = 0; i < count; ++i) alpha[i] = ShownAlpha(AlphaLevel(alpha[i], alphaBits), alphaBits);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t shownX, shownY;
            placing.SourceOf(x + i, y, shownWidth, shownHeight, shownX, shownY);
            std::uint8_t r = red[rgb[3 * i]], g = green[rgb[3 * i + 1]], b = blue[rgb[3 * i + 2]];
            // Only pixels that are not fully opaque are laid over the checkerboard. The grey comes
            // from preview coordinates, so the squares line up with the preview and not with the
            // unturned picture.
            if (alpha[i] != 255) {
                const std::uint8_t grey = CheckerboardGrey(shownX, shownY);
                r = OverBackdrop(r, alpha[i], grey);
                g = OverBackdrop(g, alpha[i], grey);
                b = OverBackdrop(b, alpha[i], grey);
            }
            SetPixelRgb(preview.get(), shownX, shownY, r, g, b);
        }
    });
    return preview;
}

PreviewResult WritePreview(const Picture& picture, const std::string& path, const OutputOptions& options, Turn shown) {
    PreviewResult result;
    const ChannelBits bits = KeptBits(options.layout, options.blueFirst);
    std::unique_ptr<Picture> reduced;
    // The palette is chosen for the layout's kept bits. When ChoosePalette returns an empty
    // palette, `reduced` stays null and the check below reports out of memory.
    if (options.paletteColours != 0) {
        Palette palette = ChoosePalette(picture, options.paletteColours, bits);
        if (!palette.empty()) reduced = PalettedPicture::Make(picture, std::move(palette), bits, options.dither);
    } else if (options.dither) {
        reduced = DitheredPicture::Make(picture, bits);
    }
    // A reduction was asked for but none was made.
    if (!reduced && (options.dither || options.paletteColours != 0)) {
        result.status = BitmapOutOfMemory;
        return result;
    }
    const BitmapImagePtr preview =
        MakePreview(reduced ? *reduced : picture, options.layout, options.blueFirst, shown, options.alphaBits);
    if (!preview) {
        result.status = LastBitmapStatus();
        return result;
    }
    // `made` is set before writing, so a failed write still reports that the image was made, with
    // the file's status and system error.
    result.made = true;
    const BitmapFileResult written = WriteBitmapOutput(preview.get(), path);
    result.status = written.status;
    result.systemError = written.systemError;
    return result;
}
