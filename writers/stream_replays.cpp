// Finding replays: candidates by the two pixels an earlier operation starts at, each checked operation
// by operation against this row's pixels and neighbours.
#include "stream_replays.h"

#include <algorithm>

namespace stream_encoding {

std::uint32_t ReplayFinder::Fingerprint(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t mixed = (std::uint64_t{a} << 32 | b) * 0x9E3779B97F4A7C15u;
    return static_cast<std::uint32_t>(mixed >> 32);
}

// Replays `row`'s operations from `first` at x while each gives this row's pixels; answers in
// `length` and `bytes` the pixels and stream bytes of the longest run of them that fits a replay.
void ReplayFinder::Try(const RowFacts& f, std::uint32_t previous, bool hasAbove, const Row& row, std::uint32_t first,
                       std::uint32_t x, std::uint32_t& length, std::uint32_t& bytes, std::uint64_t& work) {
    const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
    std::uint32_t at = x, used = 0;
    for (std::uint32_t i = first; i < row.ops.size(); ++i) {
        const WrittenOp& o = row.ops[i];
        const std::uint32_t n = o.count;
        if (o.op == Op::SameRows || o.op == Op::Replay || at + n > width || used + o.bytes > kReplay.LongMax()) return;
        if (row.pixel[o.x + n - 1] != f.pixel[at + n - 1]) return;
        work -= std::min<std::uint64_t>(work, n);
        for (std::uint32_t k = 0; k < n; ++k)
            if (row.pixel[o.x + k] != f.pixel[at + k]) return;
        switch (o.op) {
        case Op::Run:
        case Op::Steps:
        case Op::SmallSteps:
            // They start from the previous pixel; inside the replay that is one of its own.
            if (i == first && (at == 0 ? previous : f.pixel[at - 1]) != (o.x == 0 ? row.previous : row.pixel[o.x - 1]))
                return;
            break;
        case Op::Above:
            if (!hasAbove || f.aboveEnd[at] < at + n) return;
            break;
        case Op::Match:
            if (o.distance & 0x8000u) {
                const std::uint32_t d = o.distance & 0x7FFFu;
                if (!hasAbove || at + d + n > width) return;
                for (std::uint32_t k = 0; k < n; ++k)
                    if (f.above[at + d + k] != f.pixel[at + k]) return;
            } else {
                if (o.distance > at) return;
                for (std::uint32_t k = 0; k < n; ++k)
                    if (f.pixel[at + k - o.distance] != f.pixel[at + k]) return;
            }
            break;
        default: break;
        }
        at += n;
        used += o.bytes;
        length = at - x;
        bytes = used;
        if (work == 0) return;
    }
}

void ReplayFinder::Find(RowFacts& f, std::uint32_t previous, bool hasAbove, std::uint64_t rowAt) const {
    const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
    f.replayLength.assign(width + 1, 0);
    f.replayBytes.assign(width + 1, 0);
    f.replayAt.assign(width + 1, 0);
    if (rows_.empty() || width < 2) return;
    // The replay's distance back must fit its two bytes wherever this row's operations put it.
    const std::uint64_t reachStart = rowAt + std::uint64_t{width} * 4 + 8;
    const std::uint64_t earliest = reachStart > kReach ? reachStart - kReach : 0;
    std::uint64_t work = std::uint64_t{width} * kWorkPerPixel;
    // Every 8th row tries them all, so that pictures whose replays start further down find them.
    const unsigned tried = saved_ * 64 >= written_ || (firstRow_ + rows_.size()) % 8 == 0 ? kWays : kFewWays;
    for (std::uint32_t x = 0; x + 1 < width && work > 0;) {
        const std::uint32_t print = Fingerprint(f.pixel[x], f.pixel[x + 1]);
        const std::size_t bucket = std::size_t{print >> (32 - kBucketBits)} * kWays;
        const std::uint64_t* ways = &table_[bucket];
        const std::uint32_t* prints = &fingerprints_[bucket];
        std::uint32_t bestLength = 0, bestBytes = 0;
        std::uint64_t bestAt = 0;
        for (unsigned w = 0; w < tried && work > 0; ++w) {
            if (prints[w] != print || ways[w] == 0) continue;
            const std::uint64_t rowIndex = (ways[w] - 1) >> 16;
            if (rowIndex < firstRow_) continue;
            const Row& row = rows_[rowIndex - firstRow_];
            const std::uint32_t first = (ways[w] - 1) & 0xFFFF;
            if (first >= row.ops.size() || row.ops[first].at < earliest) continue;
            std::uint32_t length = 0, bytes = 0;
            Try(f, previous, hasAbove, row, first, x, length, bytes, work);
            if (length > bestLength) bestLength = length, bestBytes = bytes, bestAt = row.ops[first].at;
        }
        f.replayLength[x] = bestLength;
        f.replayBytes[x] = bestBytes;
        f.replayAt[x] = bestAt;
        ++x;
    }
}

void ReplayFinder::Add(const std::vector<std::uint32_t>& pixel, std::uint32_t previous, std::vector<WrittenOp> ops) {
    if (ops.empty()) return;
    const std::uint64_t index = firstRow_ + rows_.size();
    saved_ -= saved_ / 32;
    written_ -= written_ / 32;
    for (std::uint32_t i = 0; i < ops.size() && i <= 0xFFFF; ++i) {
        const WrittenOp& o = ops[i];
        written_ += o.bytes;
        if (o.op == Op::Replay) saved_ += o.replayed - o.bytes;
        if (o.op == Op::SameRows || o.op == Op::Replay || o.x + 1 >= pixel.size()) continue;
        const std::uint32_t print = Fingerprint(pixel[o.x], pixel[o.x + 1]);
        const std::size_t bucket = std::size_t{print >> (32 - kBucketBits)} * kWays;
        std::uint64_t* ways = &table_[bucket];
        std::uint32_t* prints = &fingerprints_[bucket];
        std::move_backward(ways, ways + kWays - 1, ways + kWays);
        std::move_backward(prints, prints + kWays - 1, prints + kWays);
        ways[0] = (index << 16 | i) + 1;
        prints[0] = print;
    }
    pixels_ += pixel.size();
    rows_.push_back(Row{pixel, previous, std::move(ops)});
    // Rows beyond any replay's reach, or beyond the memory kept for them, go.
    while (rows_.size() > 1 &&
           (pixels_ > kMostPixels || rows_.front().ops.back().at + kReach < rows_.back().ops.front().at)) {
        pixels_ -= rows_.front().pixel.size();
        rows_.pop_front();
        ++firstRow_;
    }
}

}  // namespace stream_encoding
