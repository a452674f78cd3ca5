// Turning and mirroring: rows read in another order or backwards, or pixels gathered from a held copy.
#include "geometry/turned_picture.h"

#include <algorithm>
#include <cstring>
#include <new>

// A turn that swaps sides reads each output row down a source column, so the whole source is
// copied in first: three bytes per pixel, row after row, and alpha only when the source has it.
std::unique_ptr<TurnedPicture> TurnedPicture::Make(const Picture& source, Turn turn) {
    try {
        std::unique_ptr<TurnedPicture> turned(new TurnedPicture(source, turn));
        if (!turn.swapsSides) return turned;
        const std::size_t rowBytes = 3 * std::size_t{source.Width()};
        turned->held_.resize(rowBytes * source.Height());
        for (std::uint32_t y = 0; y < source.Height(); ++y)
            source.ReadRun(0, y, source.Width(), turned->held_.data() + rowBytes * y);
        if (source.HasAlpha()) {
            turned->heldAlpha_.resize(std::size_t{source.Width()} * source.Height());
            for (std::uint32_t y = 0; y < source.Height(); ++y)
                source.ReadAlphaRun(0, y, source.Width(), turned->heldAlpha_.data() + std::size_t{source.Width()} * y);
        }
        return turned;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TurnedPicture::ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const {
    // Returning here is needed because the mirroring loop's `count - 1` would wrap to a huge index
    // when `count` is 0.
    if (count == 0) return;
    const std::uint32_t width = source_.Width(), height = source_.Height();
    if (turn_.swapsSides) {
        for (std::uint32_t i = 0; i < count; ++i, rgb += 3) {
            std::uint32_t sourceX, sourceY;
            // SourceOf maps each output pixel to a source pixel, which is then copied from the
            // held copy.
            turn_.SourceOf(x + i, y, width, height, sourceX, sourceY);
            std::memcpy(rgb, held_.data() + 3 * (std::size_t{sourceY} * width + sourceX), 3);
        }
        return;
    }
    const std::uint32_t sourceY = turn_.fromBottom ? height - 1 - y : y;
    if (!turn_.fromRight) {
        source_.ReadRun(x, sourceY, count, rgb);
        return;
    }
    // Output column x shows source column width - 1 - x, so the mirrored span is read in one call
    // and then reversed: with width 10, x 2 and count 3, source columns 5 to 7 are read and become
    // 7, 6, 5.
    source_.ReadRun(width - x - count, sourceY, count, rgb);
    // Swaps whole 3-byte pixels from both ends inwards; with an odd count, the middle pixel stays.
    for (std::uint32_t i = 0, j = count - 1; i < j; ++i, --j)
        std::swap_ranges(rgb + 3 * i, rgb + 3 * i + 3, rgb + 3 * j);
}

void TurnedPicture::ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const {
    if (count == 0) return;
    const std::uint32_t width = source_.Width(), height = source_.Height();
    if (turn_.swapsSides) {
        // Nothing was held because the source has no alpha, so every pixel answers opaque.
        if (heldAlpha_.empty()) return Picture::ReadAlphaRun(x, y, count, alpha);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t sourceX, sourceY;
            turn_.SourceOf(x + i, y, width, height, sourceX, sourceY);
            alpha[i] = heldAlpha_[std::size_t{sourceY} * width + sourceX];
        }
        return;
    }
    const std::uint32_t sourceY = turn_.fromBottom ? height - 1 - y : y;
    if (!turn_.fromRight) return source_.ReadAlphaRun(x, sourceY, count, alpha);
    source_.ReadAlphaRun(width - x - count, sourceY, count, alpha);
    // One byte per pixel, so a plain reverse does what the colour path's pixel swaps do.
    std::reverse(alpha, alpha + count);
}
