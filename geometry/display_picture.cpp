// Chaining the steps: only those the geometry asks for are made, so a picture that is neither scaled
// nor turned reads as fast as before.
#include "geometry/display_picture.h"

#include <algorithm>
#include <new>

#include "geometry/placed_picture.h"
#include "geometry/scaled_picture.h"
#include "geometry/turned_picture.h"

namespace {

// Forwards every read to the newest step built, so callers see one picture however many steps the
// geometry needed. Each owned step reads the one before it, which is why all the steps live in
// this one object.
class DisplayPicture final : public Picture {
public:
    std::uint32_t Width() const override { return last_->Width(); }
    std::uint32_t Height() const override { return last_->Height(); }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        last_->ReadRun(x, y, count, rgb);
    }
    bool HasAlpha() const override { return last_->HasAlpha(); }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override {
        last_->ReadAlphaRun(x, y, count, alpha);
    }

    // Each step reads the one made before it, the source first.
    bool Build(const Picture& source, const DisplayGeometry& geometry, const FitPlan& plan, RgbColour background,
               bool transparentBorder);

private:
    // Each step stays null unless needed. last_ points at the newest step, or at the source when
    // none was made.
    std::unique_ptr<Picture> scaled_, placed_, turned_;
    const Picture* last_ = nullptr;
};

bool DisplayPicture::Build(const Picture& source, const DisplayGeometry& geometry, const FitPlan& plan,
                           RgbColour background, bool transparentBorder) {
    // Starting from the source means a picture needing no step reads the source directly.
    last_ = &source;
    const bool scales = plan.Scales(source.Width(), source.Height());
    if (scales) {
        scaled_ =
            geometry.filter == ScaleFilter::Nearest ? MakeNearestScaled(source, plan) : MakeSmoothScaled(source, plan);
        if (!scaled_) return false;
        last_ = scaled_.get();
    }
    // Placement is added when the plan moves the picture or its sides differ from what reaches
    // this point. For example, contain with a 400x300 picture on an 800x800 display gives a scaled
    // 800x600 picture at top 100, so an 800-row canvas is needed.
    if (plan.left != 0 || plan.top != 0 || plan.width != last_->Width() || plan.height != last_->Height()) {
        // The scaled part is already cut to what shows; an unscaled source is cut here.
        placed_ = std::make_unique<PlacedPicture>(
            *last_, static_cast<std::uint32_t>(plan.width), static_cast<std::uint32_t>(plan.height),
            scales ? std::max<std::int64_t>(plan.left, 0) : plan.left,
            scales ? std::max<std::int64_t>(plan.top, 0) : plan.top, background, transparentBorder);
        last_ = placed_.get();
    }
    // The turn reads the fitted picture, so the plan's sides are the ones before turning.
    const Turn turn = StoredTurn(geometry.rotation, geometry.flip);
    if (!turn.IsNone()) {
        turned_ = TurnedPicture::Make(*last_, turn);
        if (!turned_) return false;
        last_ = turned_.get();
    }
    return true;
}

}  // namespace

// Only the turn step holds a full copy, and it reads a picture of the plan's sides. For example,
// an 800x600 plan turned 90 degrees without alpha holds 3 x 800 x 600 = 1,440,000 bytes; an
// unturned plan holds 0.
std::uint64_t DisplayStepsHeldBytes(const DisplayGeometry& geometry, const FitPlan& plan, bool withAlpha) {
    return TurnedPicture::HeldBytes(plan.width, plan.height, StoredTurn(geometry.rotation, geometry.flip), withAlpha);
}

std::unique_ptr<Picture> MakeDisplayPicture(const Picture& source, const DisplayGeometry& geometry, const FitPlan& plan,
                                            RgbColour background, bool transparentBorder) {
    // A failed allocation while building gives nullptr, as a step that fails to build does.
    try {
        auto picture = std::make_unique<DisplayPicture>();
        if (!picture->Build(source, geometry, plan, background, transparentBorder)) return nullptr;
        return picture;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
