// The nearest-pixel scaler: each output pixel one source pixel, read through a row of the source.
#include <vector>

#include "geometry/scaled_picture.h"
#include "scaled_or_nothing.h"

namespace {

// The source pixel that output pixel j of an axis scaled from `in` to `out` pixels takes.
std::uint32_t NearestSource(std::uint64_t in, std::uint64_t out, std::uint64_t j) {
    // This samples at the centre of output pixel j, (j + 1/2) x in / out rounded down, with both
    // sides doubled to stay in whole numbers. Since 2j + 1 < 2 x out, the answer is below `in`.
    // For in 3 and out 6, j = 0..5 takes 0, 0, 1, 1, 2, 2.
    return static_cast<std::uint32_t>((2 * j + 1) * in / (2 * out));
}

// Only the visible part of the scaled picture exists. Source columns are worked out once, and
// source rows are read on demand, keeping one row.
class NearestScaledPicture final : public Picture {
public:
    NearestScaledPicture(const Picture& source, const FitPlan& plan)
        : source_(source), plan_(plan), width_(plan.VisibleWidth()), height_(plan.VisibleHeight()) {
        columns_.reserve(width_);
        // columns_[x] is the source column of visible column x, counted from VisibleLeft(). The
        // columns ascend, so the first and last bound the source span.
        for (std::uint32_t x = 0; x < width_; ++x)
            columns_.push_back(NearestSource(source.Width(), plan.scaledWidth, std::uint64_t{plan.VisibleLeft()} + x));
        firstColumn_ = columns_.front();
        // The buffer spans first to last source column inclusive, so a cut reads only what shows.
        // Columns 2 to 7 need 6 pixels, which is 18 bytes.
        row_.resize(3 * (std::size_t{columns_.back()} - firstColumn_ + 1));
        if (source.HasAlpha()) alphaRow_.resize(row_.size() / 3);
    }

    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return height_; }

    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        const std::uint32_t sourceRow =
            NearestSource(source_.Height(), plan_.scaledHeight, std::uint64_t{plan_.VisibleTop()} + y);
        // A row is reused while successive output rows map to the same source row, so an
        // enlargement reads each source row once. UINT32_MAX cannot be a row index, so the first
        // read always fetches.
        if (sourceRow != readRow_) {
            source_.ReadRun(firstColumn_, sourceRow, static_cast<std::uint32_t>(row_.size() / 3), row_.data());
            readRow_ = sourceRow;
        }
        // x indexes columns_ directly, as a column of the visible picture.
        for (std::uint32_t i = x; i < x + count; ++i, rgb += 3) {
            const std::uint8_t* pixel = row_.data() + 3 * std::size_t{columns_[i] - firstColumn_};
            rgb[0] = pixel[0];
            rgb[1] = pixel[1];
            rgb[2] = pixel[2];
        }
    }

    bool HasAlpha() const override { return source_.HasAlpha(); }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override {
        // Without source alpha, this defers to Picture's own ReadAlphaRun.
        if (alphaRow_.empty()) return Picture::ReadAlphaRun(x, y, count, alpha);
        const std::uint32_t sourceRow =
            NearestSource(source_.Height(), plan_.scaledHeight, std::uint64_t{plan_.VisibleTop()} + y);
        // Alpha has its own cached row, so alternating colour and alpha reads do not evict each
        // other.
        if (sourceRow != readAlphaRow_) {
            source_.ReadAlphaRun(firstColumn_, sourceRow, static_cast<std::uint32_t>(alphaRow_.size()),
                                 alphaRow_.data());
            readAlphaRow_ = sourceRow;
        }
        for (std::uint32_t i = 0; i < count; ++i) alpha[i] = alphaRow_[columns_[x + i] - firstColumn_];
    }

private:
    const Picture& source_;
    // The plan is held by value, so the caller's plan need not outlive this picture.
    FitPlan plan_;
    std::uint32_t width_, height_;
    std::vector<std::uint32_t> columns_;
    std::uint32_t firstColumn_ = 0;
    mutable std::vector<std::uint8_t> row_;
    mutable std::uint32_t readRow_ = UINT32_MAX;
    mutable std::vector<std::uint8_t> alphaRow_;
    mutable std::uint32_t readAlphaRow_ = UINT32_MAX;
};

}  // namespace

std::unique_ptr<Picture> MakeNearestScaled(const Picture& source, const FitPlan& plan) {
    return ScaledOrNothing<NearestScaledPicture>(source, plan);
}
