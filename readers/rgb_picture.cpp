// Storage of the project's own readers, and their refusals before decoding.
#include "rgb_picture.h"

#include <cstring>
#include <new>

// Three bytes a pixel, or four when an alpha plane is counted; the first factor is 64-bit, so the
// product never wraps in 32 bits: 1000 × 1000 with alpha gives 4,000,000.
std::uint64_t RgbPicture::HeldBytes(std::uint32_t width, std::uint32_t height, bool withAlpha) {
    return std::uint64_t{withAlpha ? 4u : 3u} * width * height;
}

std::unique_ptr<RgbPicture> RgbPicture::Create(std::uint32_t width, std::uint32_t height, bool withAlpha) {
    // calloc's pages of zeros are mapped, not written: a file that announces large sides but stops
    // early has touched only the rows it decoded.
    Pixels pixels(static_cast<std::uint8_t*>(std::calloc(HeldBytes(width, height), 1)));
    if (!pixels) return nullptr;
    Pixels alpha;
    if (withAlpha) {
        // Pixels a file leaves out show as they do without an alpha plane: black, drawn.
        alpha.reset(static_cast<std::uint8_t*>(std::malloc(std::size_t{width} * height + 1)));
        // Returning here frees the colour buffer through its owner.
        if (!alpha) return nullptr;
        std::memset(alpha.get(), 255, std::size_t{width} * height);
    }
    // A picture that cannot be allocated also gives nullptr.
    std::unique_ptr<RgbPicture> picture(new (std::nothrow)
                                            RgbPicture(width, height, std::move(pixels), std::move(alpha)));
    return picture;
}

void RgbPicture::ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const {
    if (!alpha_) return Picture::ReadAlphaRun(x, y, count, alpha);
    // An unturned run lies contiguous in row y of the plane.
    if (turn_.IsNone()) {
        std::memcpy(alpha, alpha_.get() + std::size_t{width_} * y + x, count);
        return;
    }
    // Turned, x and y are shown coordinates, and each pixel is mapped back to the stored sides one
    // by one.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t storedX, storedY;
        turn_.SourceOf(x + i, y, width_, height_, storedX, storedY);
        alpha[i] = alpha_.get()[std::size_t{width_} * storedY + storedX];
    }
}

void RgbPicture::ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const {
    if (turn_.IsNone()) {
        // For example, x = 2 and y = 1 in a row of width 10 start at byte 3 × (10 + 2) = 36.
        std::memcpy(rgb, pixels_.get() + 3u * (std::size_t{width_} * y + x), 3u * std::size_t{count});
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i, rgb += 3) {
        std::uint32_t storedX, storedY;
        turn_.SourceOf(x + i, y, width_, height_, storedX, storedY);
        std::memcpy(rgb, pixels_.get() + 3u * (std::size_t{width_} * storedY + storedX), 3);
    }
}

// It is also the empty base that CheckSides and Loaded fill with failure None.
LoadedPicture Refused(LoadFailure failure, BitmapStatus moduleStatus, std::string reason) {
    LoadedPicture loaded;
    loaded.failure = failure;
    loaded.facts.moduleStatus = moduleStatus;
    loaded.facts.decoderReason = std::move(reason);
    return loaded;
}

LoadedPicture CheckSides(std::uint64_t width, std::uint64_t height, std::uint64_t extraBytes, BitmapStatus moduleStatus,
                         const DecodeSettings& settings) {
    LoadedPicture checked = Refused(LoadFailure::None, moduleStatus, {});
    PictureFacts& facts = checked.facts;
    // Clamping keeps a side beyond 32 bits refused: 2^32 + 5 would otherwise truncate to 5 and
    // pass.
    facts.width = static_cast<std::uint32_t>(width > UINT32_MAX ? UINT32_MAX : width);
    facts.height = static_cast<std::uint32_t>(height > UINT32_MAX ? UINT32_MAX : height);
    // Sides are checked first, so HeldBytes below only sees sides that passed.
    if (!SidesFitSizePrefix(facts.width, facts.height)) {
        checked.failure = LoadFailure::TooLarge;
        return checked;
    }
    const std::uint64_t limit = MemoryLimitBytes(settings);
    // The alpha plane counts only when it is kept, plus whatever the reader holds beside the
    // picture.
    const std::uint64_t needed = RgbPicture::HeldBytes(facts.width, facts.height, settings.keepAlpha) + extraBytes;
    if (needed > limit) {
        checked.failure = LoadFailure::OverMemoryLimit;
        facts.memoryNeeded = needed;
        facts.memoryLimit = limit;
    }
    return checked;
}

LoadedPicture Loaded(std::unique_ptr<RgbPicture> picture, BitmapStatus moduleStatus) {
    LoadedPicture loaded = Refused(LoadFailure::None, moduleStatus, {});
    // The sides are read through Width and Height, as shown after any turn, and before the move
    // empties `picture`, which must not be null.
    loaded.facts.width = picture->Width();
    loaded.facts.height = picture->Height();
    loaded.picture = std::move(picture);
    return loaded;
}
