// The compressed stream's encoder: each row on its own, a pass from the row's end back to its start
// finds the fewest bytes for every rest of the row (steps from the previous pixel, runs, copies from
// the row above, matches earlier in the row or further right above, replays of earlier rows'
// operations, tabled colours, literals), then a forward pass writes the chosen operations. Rows equal
// to the one above are covered by one operation. The whole stream is encoded once without a table and,
// where literals repeated colours, once more with them in one, and the smaller kept.
#include "writers/compressed_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
#include <unordered_map>
#include <vector>

#include "byte_plane_stream.h"
#include "stream_colour_table.h"
#include "stream_operations.h"
#include "stream_replays.h"
#include "vandrel/decode.h"
#include "writers/alpha_plane.h"
#include "writers/pixel_bytes.h"

namespace {

using namespace stream_encoding;

constexpr std::uint8_t kSameRows = 0xF8;
constexpr unsigned kMaxSameRows = 255;
constexpr unsigned kMatchCandidates = 24;

// The small steps' codes, as the decoder's table lists them: each channel's step plus one, two bits
// each, first channel highest.
constexpr std::array<std::uint8_t, 16> kSmallStepCodes = {0x15, 0x11, 0x19, 0x16, 0x14, 0x05, 0x25, 0x29,
                                                          0x01, 0x1A, 0x10, 0x09, 0x21, 0x18, 0x12, 0x26};

// Pixels of one layout as numbers, and the steps between them.
class PixelNumbers {
public:
    explicit PixelNumbers(PixelLayout layout) : d_(Describe(layout)) {}
    std::uint32_t Number(const std::uint8_t* p) const { return PixelValue(d_, p); }
    // Each channel's change from `a` to `b`, in its own levels.
    std::array<int, 3> Change(std::uint32_t a, std::uint32_t b) const {
        const ChannelPlace places[3] = {d_.first, d_.green, d_.last};
        std::array<int, 3> change{};
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t mask = (1u << places[i].bits) - 1;
            change[i] = static_cast<int>(b >> places[i].shift & mask) - static_cast<int>(a >> places[i].shift & mask);
        }
        return change;
    }

private:
    const LayoutDescription& d_;
};

// A small step's code, or -1.
int SmallStepCode(const std::array<int, 3>& c) {
    if (std::abs(c[0]) > 1 || std::abs(c[1]) > 1 || std::abs(c[2]) > 1) return -1;
    const auto packed = static_cast<std::uint8_t>((c[0] + 1) << 4 | (c[1] + 1) << 2 | (c[2] + 1));
    const auto* at = std::find(kSmallStepCodes.begin(), kSmallStepCodes.end(), packed);
    return at == kSmallStepCodes.end() ? -1 : static_cast<int>(at - kSmallStepCodes.begin());
}

// A step's byte, or -1.
int StepByte(const std::array<int, 3>& c) {
    if (c[0] < -4 || c[0] > 3 || c[1] < -4 || c[1] > 3 || c[2] < -2 || c[2] > 1) return -1;
    return (c[0] + 4) << 5 | (c[1] + 4) << 2 | (c[2] + 2);
}

// The longest match for every pixel: earlier in this row, or at or right of it in the row above
// (sources numbered x for this row, width + x for the row above).
void FindMatches(RowFacts& f, bool hasAbove) {
    const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
    if (width < 2) return;
    // A table of about two entries a pixel, so that narrow rows do not clear a large one.
    unsigned hashBits = 4;
    while (hashBits < 12 && (1u << hashBits) < 2 * width) ++hashBits;
    const std::uint32_t buckets = 1u << hashBits;
    std::vector<std::int32_t> headRow(buckets, -1), chainRow(width, -1);
    const auto hash = [hashBits](std::uint32_t a, std::uint32_t b) {
        return static_cast<std::uint32_t>((a * 2654435761u ^ b * 40503u) >> (32 - hashBits));
    };
    // The row above's pair positions by bucket, left to right, and for each bucket the first position
    // not yet left of x: x only grows, so each bucket's cursor only moves on.
    std::vector<std::uint32_t> aboveStart(buckets + 1, 0), abovePositions, aboveCursor;
    if (hasAbove) {
        for (std::uint32_t i = 0; i + 1 < width; ++i) ++aboveStart[hash(f.above[i], f.above[i + 1]) + 1];
        for (std::uint32_t h = 0; h < buckets; ++h) aboveStart[h + 1] += aboveStart[h];
        aboveCursor.assign(aboveStart.begin(), aboveStart.end() - 1);
        abovePositions.resize(width - 1);
        std::vector<std::uint32_t> fill(aboveCursor);
        for (std::uint32_t i = 0; i + 1 < width; ++i) abovePositions[fill[hash(f.above[i], f.above[i + 1])]++] = i;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        if (x + 1 >= width) break;
        const std::uint32_t h = hash(f.pixel[x], f.pixel[x + 1]);
        const auto consider = [&](std::uint32_t from, bool above) {
            const std::vector<std::uint32_t>& source = above ? f.above : f.pixel;
            std::uint32_t n = 0;
            while (x + n < width && from + n < width && source[from + n] == f.pixel[x + n] && n < kMatch.LongMax()) ++n;
            if (n > f.matchLength[x]) {
                f.matchLength[x] = n;
                f.matchFrom[x] = above ? width + from : from;
            }
        };
        // No match can be longer than this; once one is, the search ends.
        const std::uint32_t longest = std::min(width - x, kMatch.LongMax());
        unsigned tries = 0;
        for (std::int32_t at = headRow[h]; at >= 0 && tries < kMatchCandidates && f.matchLength[x] < longest;
             at = chainRow[at], ++tries)
            consider(static_cast<std::uint32_t>(at), false);
        // Sources above lie right of x (x itself is a plain copy from above), nearest first.
        if (hasAbove) {
            std::uint32_t& cursor = aboveCursor[h];
            while (cursor < aboveStart[h + 1] && abovePositions[cursor] <= x) ++cursor;
            for (std::uint32_t at = cursor;
                 at < aboveStart[h + 1] && at - cursor < kMatchCandidates && f.matchLength[x] < longest; ++at)
                consider(abovePositions[at], true);
        }
        if (x >= 1) {
            const std::uint32_t hp = hash(f.pixel[x - 1], f.pixel[x]);
            chainRow[x - 1] = headRow[hp];
            headRow[hp] = static_cast<std::int32_t>(x - 1);
        }
    }
}

// Fills the facts of a row of numbers, whose previous pixel is `previous`.
void Describe(RowFacts& f, const PixelNumbers& numbers, std::uint32_t previous, bool hasAbove,
              const ColourTable& table) {
    const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
    for (auto* v : {&f.small, &f.step}) v->assign(width, -1);
    for (auto* v : {&f.smallEnd, &f.stepEnd, &f.runEnd, &f.aboveEnd, &f.tabledEnd}) v->assign(width + 1, width);
    f.matchLength.assign(width + 1, 0);
    f.matchFrom.assign(width + 1, 0);
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t before = x == 0 ? previous : f.pixel[x - 1];
        const auto change = numbers.Change(before, f.pixel[x]);
        f.small[x] = SmallStepCode(change);
        f.step[x] = StepByte(change);
    }
    for (std::uint32_t x = width; x-- > 0;) {
        const std::uint32_t before = x == 0 ? previous : f.pixel[x - 1];
        f.smallEnd[x] = f.small[x] < 0 ? x : f.smallEnd[x + 1];
        f.stepEnd[x] = f.step[x] < 0 ? x : f.stepEnd[x + 1];
        f.runEnd[x] =
            f.pixel[x] != before ? x : (x + 1 < width && f.pixel[x + 1] == f.pixel[x] ? f.runEnd[x + 1] : x + 1);
        f.aboveEnd[x] = !hasAbove || f.pixel[x] != f.above[x] ? x : f.aboveEnd[x + 1];
        f.tabledEnd[x] = table.IndexOf(f.pixel[x]) < 0 ? x : f.tabledEnd[x + 1];
    }
    FindMatches(f, hasAbove);
}

// Sliding-window minimum of keys over positions added in falling order.
class WindowMinimum {
public:
    void Clear() { entries_.clear(); }
    void Add(std::uint32_t at, std::uint64_t key) {
        while (!entries_.empty() && entries_.back().second >= key) entries_.pop_back();
        entries_.emplace_back(at, key);
    }
    void Expire(std::uint32_t last) {
        while (!entries_.empty() && entries_.front().first > last) entries_.pop_front();
    }
    bool Empty() const { return entries_.empty(); }
    std::pair<std::uint32_t, std::uint64_t> Min() const { return entries_.front(); }

private:
    std::deque<std::pair<std::uint32_t, std::uint64_t>> entries_;
};

// The cheapest operation paying by the pixel from x, over both sizes of its count: for each the
// least key(j) among the ends j it may reach, key(j) growing with the rest's cost and j.
class PerPixelChoice {
public:
    explicit PerPixelChoice(const CountField& field) : field_(field) {}
    void Reset() { shortWindow_.Clear(), longWindow_.Clear(); }
    // Before position x is chosen: ends x + 1 and x + ShortMax + 1 come in, ends past `reach` go.
    void Step(std::uint32_t x, std::uint32_t reach, const std::vector<std::uint64_t>& key) {
        if (reach <= x) {
            Reset();
            return;
        }
        shortWindow_.Add(x + 1, key[x + 1]);
        shortWindow_.Expire(std::min(reach, x + field_.ShortMax()));
        const std::uint32_t longStart = x + field_.ShortMax() + 1;
        if (longStart <= reach) longWindow_.Add(longStart, key[longStart]);
        longWindow_.Expire(std::min(reach, x + field_.LongMax()));
    }
    const WindowMinimum& Short() const { return shortWindow_; }
    const WindowMinimum& Long() const { return longWindow_; }

private:
    const CountField& field_;
    WindowMinimum shortWindow_, longWindow_;
};

// The fewest bytes for every rest of a row, and the choice at its start.
class RowPlanner {
public:
    void Plan(const RowFacts& f, unsigned bpp, bool sameRowsAllowed, unsigned sameRows) {
        const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
        cost_.assign(width + 1, 0);
        choice_.assign(width + 1, Choice{});
        // Keys of the rest from each end j: literals cost(j) + j x bpp, steps cost(j) + j, small
        // steps 2 cost(j) + j (half a byte a pixel, rounded up).
        literalKey_.assign(width + 1, std::uint64_t{width} * bpp);
        stepKey_.assign(width + 1, width);
        smallKey_.assign(width + 1, width);
        literal_.Reset(), steps_.Reset(), small_.Reset(), tabled_.Reset();
        for (std::uint32_t x = width; x-- > 0;) {
            std::uint64_t best = UINT64_MAX;
            Choice chosen;
            const auto consider = [&](Op op, std::uint32_t n, std::uint64_t bytes, std::uint32_t from = 0) {
                const std::uint64_t total = bytes + cost_[x + n];
                if (total < best) best = total, chosen = Choice{op, n, from};
            };
            if (f.replayLength[x] != 0) {
                const std::uint32_t n = f.replayLength[x];
                const std::uint64_t total = kReplay.Bytes(f.replayBytes[x]) + 2 + cost_[x + n];
                if (total < best) best = total, chosen = Choice{Op::Replay, n, 0, f.replayBytes[x], f.replayAt[x]};
            }
            const auto perPixel = [&](Op op, PerPixelChoice& c, std::uint32_t reach,
                                      const std::vector<std::uint64_t>& key, auto bytesOf) {
                c.Step(x, reach, key);
                for (const WindowMinimum* w : {&c.Short(), &c.Long()})
                    if (!w->Empty()) consider(op, w->Min().first - x, bytesOf(w->Min().first - x));
            };
            perPixel(Op::Literal, literal_, width, literalKey_,
                     [&](std::uint32_t n) { return kLiteral.Bytes(n) + std::uint64_t{n} * bpp; });
            perPixel(Op::SmallSteps, small_, f.smallEnd[x], smallKey_,
                     [](std::uint32_t n) { return kSmallSteps.Bytes(n) + (n + 1) / 2; });
            perPixel(Op::Steps, steps_, f.stepEnd[x], stepKey_,
                     [](std::uint32_t n) { return kSteps.Bytes(n) + std::uint64_t{n}; });
            // Tabled colours cost a byte a pixel as steps do, so they share the steps' keys.
            perPixel(Op::Tabled, tabled_, f.tabledEnd[x], stepKey_,
                     [](std::uint32_t n) { return kTabled.Bytes(n) + std::uint64_t{n}; });
            // The rest of a row never costs more than a longer rest, so the others take all they may
            // within each count's size.
            const auto longest = [&](Op op, const CountField& field, std::uint32_t reach, unsigned extra,
                                     std::uint32_t from = 0) {
                if (reach < field.base) return;
                consider(op, std::min(reach, field.ShortMax()), 1 + extra, from);
                if (reach > field.ShortMax()) consider(op, std::min(reach, field.LongMax()), 2 + extra, from);
            };
            longest(Op::Run, kRun, f.runEnd[x] - x, 0);
            longest(Op::Above, kAbove, f.aboveEnd[x] - x, 0);
            longest(Op::Match, kMatch, f.matchLength[x], 2, f.matchFrom[x]);
            // Leaving rows below as they are saves at least a byte each, which the row's own count leaves out.
            if (sameRowsAllowed && f.aboveEnd[x] == width) consider(Op::SameRows, width - x, sameRows > 0 ? 0 : 2);
            cost_[x] = best;
            choice_[x] = chosen;
            literalKey_[x] = best + std::uint64_t{x} * bpp;
            stepKey_[x] = best + x;
            smallKey_[x] = 2 * best + x;
        }
    }
    const Choice& At(std::uint32_t x) const { return choice_[x]; }

private:
    std::vector<std::uint64_t> cost_, literalKey_, stepKey_, smallKey_;
    std::vector<Choice> choice_;
    PerPixelChoice literal_{kLiteral}, small_{kSmallSteps}, steps_{kSteps}, tabled_{kTabled};
};

// Stream bytes gathered into pieces for the sink.
class StreamOut {
public:
    explicit StreamOut(const StreamSink& sink) : sink_(sink) {}
    void Put(std::uint8_t byte) {
        if (used_ == sizeof piece_) Drain();
        piece_[used_++] = byte;
    }
    void Put(const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(bytes[i]);
    }
    void PutCount(const CountField& field, std::uint32_t n) {
        if (n <= field.ShortMax()) {
            Put(static_cast<std::uint8_t>(field.code + n - field.base));
        } else {
            Put(static_cast<std::uint8_t>(field.code + (1u << field.bits) - 1));
            Put(static_cast<std::uint8_t>(n - field.ShortMax() - 1));
        }
    }
    bool Finish() {
        Drain();
        return ok_;
    }
    // Bytes put so far.
    std::uint64_t Written() const { return drained_ + used_; }

private:
    void Drain() {
        if (used_ != 0 && ok_) ok_ = sink_(piece_, used_);
        drained_ += used_;
        used_ = 0;
    }
    std::uint64_t drained_ = 0;
    const StreamSink& sink_;
    std::uint8_t piece_[4096];
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Counts a literal's colour; a noisy picture of many colours counts only the first 64 Ki it met, which
// bounds the memory while keeping those that come again.
void CountLiteral(std::uint32_t colour, std::unordered_map<std::uint32_t, std::uint32_t>& literals) {
    constexpr std::size_t kMostColours = 65536;
    if (const auto at = literals.find(colour); at != literals.end())
        ++at->second;
    else if (literals.size() < kMostColours)
        literals.emplace(colour, 1);
}

// Writes one row's chosen operations; answers whether it ended with rows left as they are. Each
// operation written goes to `written`, and each literal pixel is counted in `literals`.
bool PutRow(const RowPlanner& planner, const RowFacts& f, const std::uint8_t* bytes, unsigned bpp, unsigned sameRows,
            const ColourTable& table, StreamOut& out, std::vector<WrittenOp>& written,
            std::unordered_map<std::uint32_t, std::uint32_t>& literals) {
    const std::uint32_t width = static_cast<std::uint32_t>(f.pixel.size());
    written.clear();
    for (std::uint32_t x = 0; x < width;) {
        const Choice& c = planner.At(x);
        const std::uint64_t at = out.Written();
        std::uint32_t distance = 0;
        switch (c.op) {
        case Op::Literal:
            out.PutCount(kLiteral, c.count);
            out.Put(bytes + std::size_t{x} * bpp, std::size_t{c.count} * bpp);
            for (std::uint32_t i = 0; i < c.count; ++i) CountLiteral(f.pixel[x + i], literals);
            break;
        case Op::Tabled:
            out.PutCount(kTabled, c.count);
            for (std::uint32_t i = 0; i < c.count; ++i)
                out.Put(static_cast<std::uint8_t>(table.IndexOf(f.pixel[x + i])));
            break;
        case Op::SmallSteps:
            out.PutCount(kSmallSteps, c.count);
            for (std::uint32_t i = 0; i < c.count; i += 2)
                out.Put(static_cast<std::uint8_t>(f.small[x + i] << 4 | (i + 1 < c.count ? f.small[x + i + 1] : 0)));
            break;
        case Op::Steps:
            out.PutCount(kSteps, c.count);
            for (std::uint32_t i = 0; i < c.count; ++i) out.Put(static_cast<std::uint8_t>(f.step[x + i]));
            break;
        case Op::Run: out.PutCount(kRun, c.count); break;
        case Op::Above: out.PutCount(kAbove, c.count); break;
        case Op::Match: {
            out.PutCount(kMatch, c.count);
            distance = c.from >= width ? (c.from - width - x) | 0x8000u : x - c.from;
            out.Put(static_cast<std::uint8_t>(distance >> 8));
            out.Put(static_cast<std::uint8_t>(distance));
            break;
        }
        case Op::Replay: {
            out.PutCount(kReplay, c.bytes);
            const std::uint64_t back = at - c.at;
            out.Put(static_cast<std::uint8_t>(back >> 8));
            out.Put(static_cast<std::uint8_t>(back));
            break;
        }
        case Op::SameRows:
            out.Put(kSameRows);
            out.Put(static_cast<std::uint8_t>(sameRows));
            return true;
        }
        const std::uint32_t replayed = c.op == Op::Replay ? c.bytes : 0;
        written.push_back(
            WrittenOp{c.op, x, c.count, distance, replayed, at, static_cast<std::uint32_t>(out.Written() - at)});
        x += c.count;
    }
    return false;
}

void PutHeader(PixelLayout layout, bool blueFirst, std::uint32_t width, std::uint32_t height,
               const StreamPlanes& planes, const ColourTable& table, StreamOut& out) {
    const unsigned indexBits =
        planes.paletted ? IndexBits(static_cast<unsigned>(planes.paletted->Colours().size())) : 0;
    const unsigned flags =
        (blueFirst ? VANDREL_STREAM_FLAG_BLUE_FIRST : 0) | (planes.alphaBits != 0 ? VANDREL_STREAM_FLAG_ALPHA : 0) |
        (indexBits != 0 ? VANDREL_STREAM_FLAG_PALETTE : 0) | (table.Colours().empty() ? 0 : VANDREL_STREAM_FLAG_TABLE);
    const std::uint8_t header[VANDREL_STREAM_HEADER_SIZE] = {VANDREL_STREAM_MAGIC[0],
                                                             VANDREL_STREAM_MAGIC[1],
                                                             VANDREL_STREAM_MAGIC[2],
                                                             VANDREL_STREAM_MAGIC[3],
                                                             VANDREL_STREAM_VERSION,
                                                             Describe(layout).streamNumber,
                                                             static_cast<std::uint8_t>(flags),
                                                             static_cast<std::uint8_t>(height >> 8),
                                                             static_cast<std::uint8_t>(height),
                                                             static_cast<std::uint8_t>(width >> 8),
                                                             static_cast<std::uint8_t>(width)};
    out.Put(header, sizeof header);
    if (flags & (VANDREL_STREAM_FLAG_ALPHA | VANDREL_STREAM_FLAG_PALETTE)) {
        out.Put(static_cast<std::uint8_t>(indexBits));
        out.Put(static_cast<std::uint8_t>(planes.alphaBits));
    }
    std::vector<std::uint8_t> bytes(BytesPerPixel(layout));
    if (planes.paletted) {
        for (const RgbColour& colour : planes.paletted->Colours()) {
            const std::uint8_t rgb[3] = {colour.red, colour.green, colour.blue};
            LayoutPixelBytes(layout, blueFirst, rgb, 1, bytes.data());
            out.Put(bytes.data(), bytes.size());
        }
    }
    if (table.Colours().empty()) return;
    out.Put(static_cast<std::uint8_t>(table.Colours().size() - 1));
    for (const std::uint32_t colour : table.Colours()) {
        PixelValueBytes(Describe(layout), colour, bytes.data());
        out.Put(bytes.data(), bytes.size());
    }
}

// The rows of a byte plane, each coded against the one above.
class BytePlaneRows {
public:
    explicit BytePlaneRows(std::uint32_t width) : row_(width), above_(width) {}
    // The row's values, to be filled before Put.
    std::uint8_t* Values() { return row_.data(); }
    void Put(StreamOut& out) {
        coded_.clear();
        EncodeBytePlaneRow(row_.data(), first_ ? nullptr : above_.data(), static_cast<std::uint32_t>(row_.size()),
                           coded_);
        out.Put(coded_.data(), coded_.size());
        row_.swap(above_);
        first_ = false;
    }

private:
    std::vector<std::uint8_t> row_, above_, coded_;
    bool first_ = true;
};

class Encoder {
public:
    Encoder(const Picture& picture, PixelLayout layout, bool blueFirst, const StreamPlanes& planes,
            const ColourTable& table)
        : picture_(picture),
          table_(table),
          planes_(planes),
          indices_(picture.Width()),
          alpha_(picture.Width()),
          layout_(layout),
          blueFirst_(blueFirst),
          numbers_(layout),
          width_(picture.Width()),
          bpp_(BytesPerPixel(layout)),
          rgb_(std::size_t{3} * width_) {}

    void Encode(StreamOut& out) {
        const std::uint32_t height = picture_.Height();
        if (planes_.paletted) {
            for (std::uint32_t y = 0; y < height; ++y) {
                planes_.paletted->ReadIndexRun(0, y, width_, indices_.Values());
                indices_.Put(out);
                PutAlphaRow(y, out);
            }
            return;
        }
        std::vector<std::uint8_t> bytes, next;
        std::uint32_t previous = 0;
        RowFacts facts;
        RowPlanner planner;
        for (std::uint32_t y = 0; y < height;) {
            Read(y, bytes, facts.pixel);
            Describe(facts, numbers_, previous, y > 0, table_);
            // Rows below that repeat this one are left as they are by its last operation.
            unsigned same = 0;
            while (same < kMaxSameRows && y + 1 + same < height) {
                std::vector<std::uint32_t> ignored;
                Read(y + 1 + same, next, ignored);
                if (next != bytes) break;
                ++same;
            }
            replays_.Find(facts, previous, y > 0, out.Written());
            planner.Plan(facts, bpp_, y > 0, same);
            const bool left = PutRow(planner, facts, bytes.data(), bpp_, same, table_, out, written_, literals_);
            replayed_ = replayed_ || std::any_of(written_.begin(), written_.end(),
                                                 [](const WrittenOp& o) { return o.op == Op::Replay; });
            if (!left) replays_.Add(facts.pixel, previous, std::move(written_));
            // Each row's alpha follows its colours, those of the rows left as they are too.
            for (std::uint32_t k = 0; k <= (left ? same : 0); ++k) PutAlphaRow(y + k, out);
            if (width_ != 0) previous = facts.pixel.back();
            facts.above.swap(facts.pixel);
            y += left ? 1 + same : 1;
        }
    }

    // How often each colour was written as a literal.
    const std::unordered_map<std::uint32_t, std::uint32_t>& Literals() const { return literals_; }
    // Whether a replay was written.
    bool Replayed() const { return replayed_; }

private:
    void PutAlphaRow(std::uint32_t y, StreamOut& out) {
        if (planes_.alphaBits == 0) return;
        std::uint8_t* const levels = alpha_.Values();
        if (width_ != 0) picture_.ReadAlphaRun(0, y, width_, levels);
        for (std::uint32_t x = 0; x < width_; ++x) levels[x] = AlphaLevel(levels[x], planes_.alphaBits);
        alpha_.Put(out);
    }

    void Read(std::uint32_t y, std::vector<std::uint8_t>& bytes, std::vector<std::uint32_t>& numbers) {
        bytes.resize(std::size_t{bpp_} * width_);
        numbers.resize(width_);
        if (width_ == 0) return;
        picture_.ReadRun(0, y, width_, rgb_.data());
        LayoutPixelBytes(layout_, blueFirst_, rgb_.data(), width_, bytes.data());
        for (std::uint32_t x = 0; x < width_; ++x) numbers[x] = numbers_.Number(&bytes[std::size_t{x} * bpp_]);
    }

    const Picture& picture_;
    const ColourTable& table_;
    StreamPlanes planes_;
    BytePlaneRows indices_, alpha_;
    PixelLayout layout_;
    bool blueFirst_;
    PixelNumbers numbers_;
    std::uint32_t width_;
    unsigned bpp_;
    std::vector<std::uint8_t> rgb_;
    ReplayFinder replays_;
    std::vector<WrittenOp> written_;
    std::unordered_map<std::uint32_t, std::uint32_t> literals_;
    bool replayed_ = false;
};

// The whole stream, with `table`, into `bytes`; answers the literals' colours.
std::unordered_map<std::uint32_t, std::uint32_t> EncodeWith(const Picture& picture, PixelLayout layout, bool blueFirst,
                                                            const StreamPlanes& planes, const ColourTable& table,
                                                            std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const StreamSink keep = [&bytes](const std::uint8_t* piece, std::size_t count) {
        bytes.insert(bytes.end(), piece, piece + count);
        return true;
    };
    StreamOut out(keep);
    PutHeader(layout, blueFirst, picture.Width(), picture.Height(), planes, table, out);
    Encoder encoder(picture, layout, blueFirst, planes, table);
    encoder.Encode(out);
    out.Finish();
    // A stream that needs neither replays nor a table is marked version 2, which earlier decoders read.
    if (!encoder.Replayed() && table.Colours().empty()) bytes[4] = 2;
    return encoder.Literals();
}

}  // namespace

IoResult EncodeCompressedStream(const Picture& picture, PixelLayout layout, bool blueFirst, const StreamSink& sink,
                                const StreamPlanes& planes) {
    try {
        // Without a table first; then, where literals repeated colours, with those in a table, kept
        // when it is smaller.
        ColourTable none, table;
        std::vector<std::uint8_t> plain, tabled;
        const auto literals = EncodeWith(picture, layout, blueFirst, planes, none, plain);
        table.Assign(ChooseTable(literals, BytesPerPixel(layout), plain.size()));
        if (!table.Colours().empty()) EncodeWith(picture, layout, blueFirst, planes, table, tabled);
        const std::vector<std::uint8_t>& best =
            !table.Colours().empty() && tabled.size() < plain.size() ? tabled : plain;
        if (!sink(best.data(), best.size())) return IoResult::Failed(IoFailure::Write, 0);
        return {};
    } catch (const std::bad_alloc&) {
        return IoResult::OutOfMemory();
    }
}

IoResult WriteCompressedStream(const Picture& picture, PixelLayout layout, bool blueFirst, std::FILE* out,
                               const StreamPlanes& planes) {
    IoResult written;
    const auto put = [out, &written](const std::uint8_t* bytes, std::size_t count) {
        errno = 0;
        if (std::fwrite(bytes, 1, count, out) == count) return true;
        written = IoResult::Failed(IoFailure::Write, errno);
        return false;
    };
    const IoResult encoded = EncodeCompressedStream(picture, layout, blueFirst, put, planes);
    if (!written.Ok()) return written;
    if (!encoded.Ok()) return encoded;
    errno = 0;
    if (std::fflush(out) != 0) return IoResult::Failed(IoFailure::Write, errno);
    return {};
}
