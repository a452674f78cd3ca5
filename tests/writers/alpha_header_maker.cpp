// Test helper: writes icon.h, a 10 x 3 picture with transparency as an rgb565 stdint header with a
// 1-bit alpha plane, into the folder given, for drawrgb_use.c to draw.
#include <cstdio>
#include <string>

#include "writers/display_writers.h"

namespace {

// Red x * 25, green y * 100, blue 255 - x * 20; alpha 127 (not drawn), 128 (drawn) or 255 by (x + y) % 3.
class Icon final : public Picture {
public:
    std::uint32_t Width() const override { return 10; }
    std::uint32_t Height() const override { return 3; }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        for (std::uint32_t i = x; i < x + count; ++i, rgb += 3) {
            rgb[0] = static_cast<std::uint8_t>(i * 25);
            rgb[1] = static_cast<std::uint8_t>(y * 100);
            rgb[2] = static_cast<std::uint8_t>(255 - i * 20);
        }
    }
    bool HasAlpha() const override { return true; }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override {
        static constexpr std::uint8_t kAlpha[3] = {127, 128, 255};
        for (std::uint32_t i = 0; i < count; ++i) alpha[i] = kAlpha[(x + i + y) % 3];
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    OutputOptions options;
    options.format = OutputFormat::ArrayText;
    options.cStyle = CStyle::Stdint;
    options.layout = PixelLayout::Rgb565;
    options.arrayName = "icon";
    options.alphaBits = 1;
    std::FILE* out = std::fopen((std::string(argv[1]) + "/icon.h").c_str(), "wb");
    if (!out) return 1;
    const bool written = WriteDisplayData(Icon(), options, out).Ok();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
