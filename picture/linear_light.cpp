// The sRGB curve, computed once into a table of the 256 stored values' light.
#include "picture/linear_light.h"

#include <cmath>

double SrgbToLinear(double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

double LinearToSrgb(double light) {
    return light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
}

const std::array<float, 256>& LinearOfStored() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int value = 0; value < 256; ++value) values[value] = static_cast<float>(SrgbToLinear(value / 255.0));
        return values;
    }();
    return table;
}
