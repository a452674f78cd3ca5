// LZ4 frames through liblz4's frame interface (lz4frame.h).
#include "writers/lz4_frame.h"

#include <lz4frame.h>
#include <lz4hc.h>

#include <memory>
#include <new>

std::optional<std::vector<std::uint8_t>> Lz4Frame(const std::vector<std::uint8_t>& plain) {
    try {
        LZ4F_preferences_t preferences{};
        preferences.compressionLevel = LZ4HC_CLEVEL_DEFAULT;
        preferences.frameInfo.contentSize = plain.size();
        std::vector<std::uint8_t> frame(LZ4F_compressFrameBound(plain.size(), &preferences));
        const std::size_t size =
            LZ4F_compressFrame(frame.data(), frame.size(), plain.data(), plain.size(), &preferences);
        if (LZ4F_isError(size)) return std::nullopt;
        frame.resize(size);
        return frame;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool IsLz4Frame(const std::uint8_t* bytes, std::size_t size) {
    return size >= 4 && bytes[0] == 0x04 && bytes[1] == 0x22 && bytes[2] == 0x4D && bytes[3] == 0x18;
}

std::optional<std::vector<std::uint8_t>> Lz4Unframe(const std::uint8_t* bytes, std::size_t size, std::size_t limit,
                                                    std::string& failure) {
    LZ4F_dctx* context = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION))) {
        failure = "could not be unpacked: out of memory";
        return std::nullopt;
    }
    const std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)> owned(context,
                                                                                     LZ4F_freeDecompressionContext);
    try {
        std::vector<std::uint8_t> plain;
        std::uint8_t piece[65536];
        std::size_t at = 0, hint = 1;
        while (hint != 0) {
            std::size_t in = size - at, out = sizeof piece;
            hint = LZ4F_decompress(context, piece, &out, bytes + at, &in, nullptr);
            if (LZ4F_isError(hint)) {
                failure = std::string("has a corrupt LZ4 frame: ") + LZ4F_getErrorName(hint);
                return std::nullopt;
            }
            if (out > limit - plain.size()) {
                failure = "has an LZ4 frame that unpacks to more than " + std::to_string(limit) + " bytes";
                return std::nullopt;
            }
            plain.insert(plain.end(), piece, piece + out);
            at += in;
            if (hint != 0 && in == 0 && out == 0) {
                failure = "has an LZ4 frame that is cut short";
                return std::nullopt;
            }
        }
        if (at != size) {
            failure = "has bytes after its LZ4 frame";
            return std::nullopt;
        }
        return plain;
    } catch (const std::bad_alloc&) {
        failure = "could not be unpacked: out of memory";
        return std::nullopt;
    }
}
