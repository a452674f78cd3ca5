// The sRGB curve between stored 8-bit values and linear light, where light adds as the eye sees it:
// the one place the scaler, the palette and dithering to a palette take it from.
#pragma once

#include <array>

// 0..1 stored value to 0..1 light, and back.
double SrgbToLinear(double value);
double LinearToSrgb(double light);

// The light of each 8-bit stored value.
const std::array<float, 256>& LinearOfStored();
