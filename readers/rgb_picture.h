// Pictures decoded by the project's own readers: three bytes (red, green, blue) a pixel, rows top to
// bottom, transparency laid over the background or kept in a plane of its own; and the refusals these
// readers share.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "geometry/turn.h"
#include "readers/qt_decode.h"

class RgbPicture final : public Picture {
public:
    // Bytes a picture of these sides holds; sides are at most kLargestSide, so this cannot overflow.
    static std::uint64_t HeldBytes(std::uint32_t width, std::uint32_t height, bool withAlpha = false);
    // Cleared storage for the sides (and an opaque alpha plane when asked), or nullptr when memory runs out.
    static std::unique_ptr<RgbPicture> Create(std::uint32_t width, std::uint32_t height, bool withAlpha = false);

    std::uint32_t Width() const override { return turn_.swapsSides ? height_ : width_; }
    std::uint32_t Height() const override { return turn_.swapsSides ? width_ : height_; }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override;

    bool HasAlpha() const override { return alpha_ != nullptr; }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override;

    // Row y as stored, for the reader to fill.
    std::uint8_t* Row(std::uint32_t y) { return pixels_.get() + std::size_t{3} * width_ * y; }
    // Row y of the alpha plane as stored, or nullptr when transparency is laid over the background instead.
    std::uint8_t* AlphaRow(std::uint32_t y) { return alpha_ ? alpha_.get() + std::size_t{width_} * y : nullptr; }
    // Shows the stored pixels turned (by an orientation tag): they are read in another order, not moved.
    void ShowTurned(Turn turn) { turn_ = turn; }

private:
    struct Release {
        void operator()(std::uint8_t* pixels) const { std::free(pixels); }
    };
    using Pixels = std::unique_ptr<std::uint8_t, Release>;

    RgbPicture(std::uint32_t width, std::uint32_t height, Pixels pixels, Pixels alpha)
        : width_(width), height_(height), pixels_(std::move(pixels)), alpha_(std::move(alpha)) {}

    std::uint32_t width_;
    std::uint32_t height_;
    Pixels pixels_;
    Pixels alpha_;
    Turn turn_;
};

// Writes one pixel of straight alpha: kept at `kept` with its colour as it is when the picture has an
// alpha plane, else laid over the background.
inline void PutPixel(std::uint8_t* rgb, std::uint8_t* kept, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t alpha, RgbColour background) {
    if (kept) {
        *kept = alpha;
        alpha = 255;
    }
    rgb[0] = alpha == 255 ? red : Composite(red, alpha, background.red);
    rgb[1] = alpha == 255 ? green : Composite(green, alpha, background.green);
    rgb[2] = alpha == 255 ? blue : Composite(blue, alpha, background.blue);
}

LoadedPicture Refused(LoadFailure failure, BitmapStatus moduleStatus, std::string reason);

// The refusal for sides or memory before a byte of pixels is decoded, or a LoadedPicture whose
// failure is None when the picture may be decoded. `extraBytes` is what the reader holds beside the picture.
LoadedPicture CheckSides(std::uint64_t width, std::uint64_t height, std::uint64_t extraBytes, BitmapStatus moduleStatus,
                         const DecodeSettings& settings);

// A loaded picture from storage filled by a reader.
LoadedPicture Loaded(std::unique_ptr<RgbPicture> picture, BitmapStatus moduleStatus);
