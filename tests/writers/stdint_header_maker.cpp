// Test helper: writes stdint headers of a 3 x 2 picture through the converter's own writers into the
// folder given, for a C and a C++ program to include side by side.
#include <cstdio>
#include <string>

#include "writers/display_writers.h"

namespace {

// Orange, blue, white, black, a dim colour and one with every channel's low bits set; or, 0 pixels wide,
// no pixel at all.
class SixColours final : public Picture {
public:
    // The width is 3 or 0; the height is always 2.
    explicit SixColours(std::uint32_t width) : width_(width) {}
    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return 2; }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        // A colour is picked at 3 y + x + i, which fits only a width of 3; at width 0 the count is
        // 0 and nothing is read.
        static constexpr std::uint8_t kColours[6][3] = {{255, 128, 0}, {0, 0, 255}, {255, 255, 255},
                                                        {0, 0, 0},     {8, 4, 16},  {200, 100, 50}};
        for (std::uint32_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) rgb[3 * i + c] = kColours[3 * y + x + i][c];
    }

private:
    std::uint32_t width_;
};

// Gives three fixed bytes on the first read, then 0, which ends the source.
class FewBytes final : public ByteSource {
public:
    std::size_t Read(std::uint8_t* buffer, std::size_t capacity) override {
        // A buffer under three bytes also gets 0, so it is read as the end.
        if (done_ || capacity < 3) return 0;
        done_ = true;
        buffer[0] = 0x56, buffer[1] = 0x01, buffer[2] = 0xFF;
        return 3;
    }

private:
    bool done_ = false;
};

// Compressed headers take their bytes from FewBytes as a 3 x 2 array rather than encoding the
// picture.
bool Write(const std::string& path, const OutputOptions& options, std::uint32_t width) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool written = false;
    if (options.compression == Compression::Rle) {
        FewBytes bytes;
        written = WriteByteArrayText(bytes, 3, 2, options, out).Ok();
    } else {
        written = WriteDisplayData(SixColours(width), options, out).Ok();
    }
    // The file is closed even after a failed write, and a failing close also counts as a failure.
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stdint_header_maker FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Header {
        const char* name;
        PixelLayout layout;
        bool blueFirst;
        const char* attribute;
        Compression compression;
        std::uint32_t width;
    };
    // The five headers differ in layout, channel order, attribute and compression, and "none" is 0
    // wide; the C program includes each by these names.
    const Header headers[] = {
        {"logo", PixelLayout::Rgb565Le, true, "PROGMEM", Compression::None, 3},
        {"icon", PixelLayout::Rgb666, false, "__attribute__((aligned(4)))", Compression::None, 3},
        {"splash", PixelLayout::Rgb565, false, "__attribute__((section(\".extflash\")))", Compression::None, 3},
        {"packed", PixelLayout::Rgb565, false, "", Compression::Rle, 3},
        {"none", PixelLayout::Rgb666, false, "", Compression::None, 0},
    };
    for (const Header& header : headers) {
        OutputOptions options;
        options.format = OutputFormat::ArrayText;
        options.cStyle = CStyle::Stdint;
        options.arrayName = header.name;
        options.layout = header.layout;
        options.blueFirst = header.blueFirst;
        options.cAttribute = header.attribute;
        options.compression = header.compression;
        // The first header that fails stops the run with exit code 1, and perror reports it under
        // that header's name.
        if (!Write(folder + "/" + header.name + ".h", options, header.width)) {
            std::perror(header.name);
            return 1;
        }
    }
    return 0;
}
