// Replays for the compressed stream: earlier rows' operations, found again by the two pixels each
// starts at, so that a row repeating part of a row further up (lines of the same words, a shape seen
// before) names those operations instead of coding its pixels again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "stream_operations.h"

namespace stream_encoding {

class ReplayFinder {
public:
    // Fills f's replays (the longest at each pixel) for a row whose operations start at `rowAt` in the
    // stream, after the pixel `previous`. A replay is taken only where every replayed operation gives
    // this row's pixels here, with this row's neighbours: the row above, the pixels to the left, the
    // previous pixel.
    void Find(RowFacts& f, std::uint32_t previous, bool hasAbove, std::uint64_t rowAt) const;

    // Keeps a row's pixels, the pixel before them and the operations written for them.
    void Add(const std::vector<std::uint32_t>& pixel, std::uint32_t previous, std::vector<WrittenOp> ops);

private:
    struct Row {
        std::vector<std::uint32_t> pixel;
        std::uint32_t previous;
        std::vector<WrittenOp> ops;
    };
    // How far back a replay reaches, in stream bytes (its distance has two bytes).
    static constexpr std::uint64_t kReach = 0xFFFF;
    // Candidates kept for each pair of pixels, the most recent first; where replays lately saved less
    // than a 64th of the bytes written (photos), only the first kFewWays are tried on most rows.
    static constexpr unsigned kBucketBits = 14, kWays = 32, kFewWays = 1;
    // Earlier rows kept, in pixels, whatever the reach.
    static constexpr std::size_t kMostPixels = std::size_t{1} << 22;
    // Pixels compared for a row's replays, per pixel of the row: flat rows match everywhere, and this
    // bounds the time they take.
    static constexpr std::uint64_t kWorkPerPixel = 4096;

    // Two pixels' fingerprint, whose top bits pick their bucket.
    static std::uint32_t Fingerprint(std::uint32_t a, std::uint32_t b);
    static void Try(const RowFacts& f, std::uint32_t previous, bool hasAbove, const Row& row, std::uint32_t first,
                    std::uint32_t x, std::uint32_t& length, std::uint32_t& bytes, std::uint64_t& work);

    std::deque<Row> rows_;
    std::uint64_t firstRow_ = 0;  // the number of rows_.front() among all rows kept
    // Bytes replays saved and bytes written, each fading by a 32nd a row.
    std::uint64_t saved_ = 0, written_ = 0;
    std::size_t pixels_ = 0;
    // Per bucket, kWays entries (row number << 16 | operation) + 1, or 0, and each one's fingerprint,
    // which turns most candidates away before their rows are read.
    std::vector<std::uint64_t> table_ = std::vector<std::uint64_t>(std::size_t{kWays} << kBucketBits, 0);
    std::vector<std::uint32_t> fingerprints_ = std::vector<std::uint32_t>(std::size_t{kWays} << kBucketBits, 0);
};

}  // namespace stream_encoding
