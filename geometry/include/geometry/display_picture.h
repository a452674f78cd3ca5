// The picture the display needs, made from the decoded one in steps that each read the one before:
// scaled and placed on the display's sides, then turned, then mirrored.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/display_fit.h"
#include "geometry/display_geometry.h"
#include "picture/picture.h"

// Bytes the steps hold beyond a few rows, for a plan of FitPlan's sides.
std::uint64_t DisplayStepsHeldBytes(const DisplayGeometry& geometry, const FitPlan& plan, bool withAlpha = false);

// `source` fitted by `plan` (PlanFit of its sides; every side at most 65535), with `background` where
// it does not reach (transparent instead when `transparentBorder`), then turned and mirrored as
// `geometry` says. nullptr when memory runs out. `source` must outlive the answer.
std::unique_ptr<Picture> MakeDisplayPicture(const Picture& source, const DisplayGeometry& geometry, const FitPlan& plan,
                                            RgbColour background, bool transparentBorder = false);
