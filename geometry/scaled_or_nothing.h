// What both scalers answer: their picture, or nothing where the plan shows no pixel, the source has
// none, or the picture's rows cannot be allocated.
#pragma once

#include <memory>
#include <new>

#include "geometry/display_fit.h"
#include "picture/picture.h"

template <class Scaled>
std::unique_ptr<Picture> ScaledOrNothing(const Picture& source, const FitPlan& plan) {
    if (plan.VisibleWidth() == 0 || plan.VisibleHeight() == 0 || source.Width() == 0 || source.Height() == 0)
        return nullptr;
    try {
        return std::make_unique<Scaled>(source, plan);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
