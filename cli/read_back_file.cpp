// Reading one output back: the whole file, the shared reader of outputs, and the BMP written by the
// bitmap module under the output file policy.
#include "read_back_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "convert/conversion.h"
#include "geometry/turn.h"
#include "output_files/output_file.h"
#include "read_back/preview.h"
#include "read_back/read_back.h"

namespace {

// A picture read back with the alpha its plane gave (none when `alpha` is empty).
class AlphaBeside final : public Picture {
public:
    AlphaBeside(const Picture& colours, const std::vector<std::uint8_t>& alpha) : colours_(colours), alpha_(alpha) {}
    std::uint32_t Width() const override { return colours_.Width(); }
    std::uint32_t Height() const override { return colours_.Height(); }
    void ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const override {
        colours_.ReadRun(x, y, count, rgb);
    }
    bool HasAlpha() const override { return !alpha_.empty(); }
    void ReadAlphaRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* alpha) const override {
        if (alpha_.empty()) return Picture::ReadAlphaRun(x, y, count, alpha);
        std::memcpy(alpha, alpha_.data() + std::size_t{Width()} * y + x, count);
    }

private:
    const Picture& colours_;
    const std::vector<std::uint8_t>& alpha_;
};

// The whole file, or why it could not be read.
IoResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    errno = 0;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return IoResult::Failed(IoFailure::Open, errno);
    std::uint8_t piece[65536];
    std::size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, in)) != 0) bytes.insert(bytes.end(), piece, piece + got);
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    if (failed) return IoResult::Failed(IoFailure::Read, error);
    return {};
}

// --c-extern writes a header of extern declarations and a .c beside it that includes the header and
// defines the arrays. Given either, the other is the path answered (the .c's, or the header named by
// its first line, in the same folder); nothing for any other output.
std::optional<std::string> OtherHalfOfPair(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find("[]") == std::string_view::npos && text.find("extern const ") != std::string_view::npos)
        return DefinitionsPathFor(path);
    constexpr std::string_view kInclude = "#include \"";
    const std::size_t nameEnd = text.find('"', kInclude.size());
    if (!text.starts_with(kInclude) || nameEnd == std::string_view::npos ||
        text.find("_WIDTH ") != std::string_view::npos)
        return std::nullopt;
    const std::size_t folderEnd = path.find_last_of("/\\");
    const std::string folder = folderEnd == std::string::npos ? "" : path.substr(0, folderEnd + 1);
    return folder + std::string(text.substr(kInclude.size(), nameEnd - kInclude.size()));
}

std::optional<std::string> ReadBack(const std::string& inputPath, const std::string& picturePath,
                                    const ConversionSettings& settings) {
    std::vector<std::uint8_t> bytes;
    if (const IoResult read = ReadWholeFile(inputPath, bytes); !read.Ok())
        return inputPath + ": cannot be read: " + std::strerror(read.systemError);
    // Both halves of a --c-extern pair, read as one text: the header's sides, then the .c's arrays.
    if (const std::optional<std::string> other = OtherHalfOfPair(inputPath, bytes)) {
        std::vector<std::uint8_t> half;
        if (const IoResult read = ReadWholeFile(*other, half); !read.Ok())
            return inputPath + ": is half of a --c-extern pair, and its other half " + *other +
                   " cannot be read: " + std::strerror(read.systemError);
        if (other->ends_with(".h")) bytes.swap(half);
        bytes.push_back('\n');
        bytes.insert(bytes.end(), half.begin(), half.end());
    }
    const PlanesWritten planes{settings.output.alphaBits, settings.output.paletteColours};
    ReadBackResult result = ReadOutputBack(bytes, settings.output.layout, settings.output.blueFirst, planes);
    if (!result.shown) return inputPath + ": " + result.failure;
    // An output written for a panel mounted turned is shown as that panel shows it, as the preview is;
    // in the layout it was read in, which a compressed stream states itself, so no level changes;
    // transparency shows over the preview's checkerboard, laid where the preview lays it.
    const Turn mounting = StoredTurn(settings.geometry.rotation, settings.geometry.flip);
    if (!mounting.IsNone() || result.alphaBits != 0) {
        const BitmapPicture colours(*result.shown);
        const AlphaBeside stored(colours, result.alpha);
        BitmapImagePtr shown =
            MakePreview(stored, result.layout, result.blueFirst, mounting.Inverse(), result.alphaBits);
        if (!shown) return inputPath + ": there is not enough memory to turn it back";
        result.shown = std::move(shown);
    }
    if (IsSameFile(picturePath, inputPath)) return inputPath + ": the picture " + picturePath + " would replace it";
    const BitmapFileResult written = WriteBitmapOutput(result.shown.get(), picturePath);
    if (written.status == BitmapOk) return std::nullopt;
    std::string cause = "cannot write " + picturePath;
    if (const char* text = BitmapStatusText(written.status)) cause += std::string(": ") + text;
    if (written.systemError != 0) cause += std::string(" (") + std::strerror(written.systemError) + ")";
    return inputPath + ": " + cause;
}

}  // namespace

std::optional<std::string> ReadBackFile(const std::string& inputPath, const std::string& picturePath,
                                        const ConversionSettings& settings) {
    try {
        return ReadBack(inputPath, picturePath, settings);
    } catch (const std::bad_alloc&) {
        return inputPath + ": there is not enough memory to read it back";
    }
}
