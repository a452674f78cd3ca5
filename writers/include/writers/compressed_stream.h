// The compressed stream: a header naming the format, its version, the layout, the wiring and the sides,
// then operations on whole pixels within each row (README, "Compressed stream").
// firmware/include/vandrel/decode.h decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "picture/io_result.h"
#include "picture/picture.h"
#include "writers/palette.h"
#include "writers/pixel_layout.h"

// Takes the stream's bytes a piece at a time; answers false when it could not keep them.
using StreamSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// What a stream carries beside its colours, or instead of them.
struct StreamPlanes {
    // Bits of the alpha plane's levels (1, 4 or 8); 0 for none.
    unsigned alphaBits = 0;
    // The picture through its palette, whose indices then stand for the colours; nullptr for none.
    const PalettedPicture* paletted = nullptr;
};

// Encodes the picture (sides of at most 65535) in `layout`, as version 3 (marked 2 where it needs
// neither replays nor a colour table). Each row's operations are chosen for the fewest bytes that row
// takes, so a row is never larger than its raw pixels plus two bytes of count per 319 pixels. The
// stream is gathered in memory (the smaller of its encodings without and with a table goes to the
// sink), beside up to 4 Mi earlier pixels kept for replays. Answers a Write failure when the sink
// refused bytes, or Memory when that memory could not be allocated.
// With `planes`, the header's flags and plane bytes say so, the palette follows the header, and each
// row's indices (instead of its colours) and alpha levels are byte planes (firmware/include/vandrel/
// decode.h, "THE STREAM").
IoResult EncodeCompressedStream(const Picture& picture, PixelLayout layout, bool blueFirst, const StreamSink& sink,
                                const StreamPlanes& planes = {});

// The same into a C stream, flushed; a failed write carries the C library's reason.
IoResult WriteCompressedStream(const Picture& picture, PixelLayout layout, bool blueFirst, std::FILE* out,
                               const StreamPlanes& planes = {});
