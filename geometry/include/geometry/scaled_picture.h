// Scaling a picture to new sides, as pictures of their own that read their source a row at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/display_fit.h"
#include "picture/picture.h"

// The source scaled to the plan's scaledWidth x scaledHeight, of which only the part that shows (the
// plan's visible part) is ever read: that part is the answer, so a cut costs nothing. nullptr too where
// that part or the source has no pixel.

// In linear light: the exact area average along a shrinking axis, linear between pixel centres along
// a growing one. nullptr when its rows cannot be allocated. `source` must outlive the answer.
std::unique_ptr<Picture> MakeSmoothScaled(const Picture& source, const FitPlan& plan);

// Output pixel i takes source pixel (2i + 1) x in / (2 x out), so whole-factor enlargements repeat every
// pixel exactly. nullptr when its row cannot be allocated. `source` must outlive the answer.
std::unique_ptr<Picture> MakeNearestScaled(const Picture& source, const FitPlan& plan);
