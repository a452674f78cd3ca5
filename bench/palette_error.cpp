// The error a palette leaves, in linear light as the scaler and the palette chooser measure it: the root
// of the mean squared difference of every channel of two pictures of raw 8-bit RGB (sRGB values
// decoded to light 0..1). With --display the second picture is first cut to 6 bits a channel and shown
// as the display shows it (v << 2 | v >> 4), for palettes made for 8 bits.
// Usage: palette_error ORIGINAL.rgb REDUCED.rgb [--display]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Whole(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* in = std::fopen(path, "rb")) {
        unsigned char piece[65536];
        for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, in)) != 0;)
            bytes.insert(bytes.end(), piece, piece + got);
        std::fclose(in);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: palette_error ORIGINAL.rgb REDUCED.rgb [--display]\n");
        return 2;
    }
    const bool display = argc > 3 && std::strcmp(argv[3], "--display") == 0;
    const std::vector<unsigned char> a = Whole(argv[1]), b = Whole(argv[2]);
    if (a.empty() || a.size() != b.size()) {
        std::fprintf(stderr, "palette_error: the pictures differ in size or could not be read\n");
        return 1;
    }
    double light[256];
    for (int v = 0; v < 256; ++v) {
        const double s = v / 255.0;
        light[v] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned v = display ? ((b[i] >> 2) << 2 | b[i] >> 6) : b[i];
        const double d = light[a[i]] - light[v];
        sum += d * d;
    }
    std::printf("%.5f\n", std::sqrt(sum / static_cast<double>(a.size())));
    return 0;
}
