// Choosing a palette in linear light, as the scaler averages: a display adds up light, so the error a
// palette leaves is measured there. Colours are first counted at the layout's levels (at most 2^18
// kinds), so the work depends on the colours a picture has, not on its size.
#include "writers/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "picture/linear_light.h"
#include "picture/pixel_runs.h"

namespace {

// Linear light in kSteps + 1 steps back to the nearest 8-bit value, for dithering's targets.
constexpr int kSteps = 4095;
// The table is built on the first call and kept. An index is a linear value times kSteps, rounded,
// so a linear value of 1 reads entry 4095.
const std::array<std::uint8_t, kSteps + 1>& EncodedOf() {
    static const std::array<std::uint8_t, kSteps + 1> table = [] {
        std::array<std::uint8_t, kSteps + 1> values{};
        for (int step = 0; step <= kSteps; ++step)
            values[step] = static_cast<std::uint8_t>(std::lround(LinearToSrgb(double(step) / kSteps) * 255));
        return values;
    }();
    return table;
}

// A colour's levels as one number: red's bits above green's above blue's.
std::uint32_t KeyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue, ChannelBits bits) {
    // With 5, 6 and 5 bits, (255, 0, 0) keys as 31 << 11 = 63488. Keys run from 0 up to 2^(red +
    // green + blue bits) - 1.
    return std::uint32_t{red} >> (8 - bits.red) << (bits.green + bits.blue) |
           std::uint32_t{green} >> (8 - bits.green) << bits.blue | std::uint32_t{blue} >> (8 - bits.blue);
}

RgbColour ColourOf(std::uint32_t key, ChannelBits bits) {
    // This undoes KeyOf and shows each level as the display would.
    return {ShownLevel(key >> (bits.green + bits.blue), bits.red),
            ShownLevel(key >> bits.blue & ((1u << bits.green) - 1), bits.green),
            ShownLevel(key & ((1u << bits.blue) - 1), bits.blue)};
}

// The shown level nearest to an 8-bit value.
std::uint8_t NearestShown(double value, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    unsigned best = 0;
    // Every level is tried. On a tie the lower level stays, because the comparison is strict.
    for (unsigned level = 0; level <= top; ++level)
        if (std::abs(ShownLevel(level, bits) - value) < std::abs(ShownLevel(best, bits) - value)) best = level;
    return ShownLevel(best, bits);
}

// One colour of the picture at the layout's levels, how often it occurs and its linear light.
struct Counted {
    std::uint32_t key;
    float weight;
    std::array<float, 3> light;
};

// Weighted sums over a run of counted colours: enough for its mean and its squared error.
struct Sums {
    // The weight is the number of pixels. `squares` sums weight times each channel squared, so
    // Error gives the weighted squared distance from the mean.
    double weight = 0;
    std::array<double, 3> sum{};
    double squares = 0;

    void Add(const Counted& c) {
        weight += c.weight;
        for (int k = 0; k < 3; ++k) {
            sum[k] += c.weight * c.light[k];
            squares += c.weight * double{c.light[k]} * c.light[k];
        }
    }
    double Error() const {
        if (weight <= 0) return 0;
        // Sum of w·|x|² minus |Σw·x|²/W is the squared error around the weighted mean. An empty
        // run counts as 0.
        return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / weight;
    }
};

struct Box {
    std::size_t begin, end;
    Sums sums;
};

Sums SumsOf(const std::vector<Counted>& colours, std::size_t begin, std::size_t end) {
    Sums sums;
    for (std::size_t i = begin; i < end; ++i) sums.Add(colours[i]);
    return sums;
}

// Splits `box` in two along its widest channel where the two halves' squared errors add up least.
std::pair<Box, Box> Split(std::vector<Counted>& colours, const Box& box) {
    // The widest channel is the one whose linear light spans the largest range. Light lies in 0 to
    // 1, which is why lowest starts at 1 and highest at 0.
    int axis = 0;
    double widest = -1;
    for (int k = 0; k < 3; ++k) {
        double lowest = 1, highest = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            lowest = std::min<double>(lowest, colours[i].light[k]);
            highest = std::max<double>(highest, colours[i].light[k]);
        }
        if (highest - lowest > widest) {
            widest = highest - lowest;
            axis = k;
        }
    }
    // Only this box's range is reordered, so the index ranges of the other boxes stay valid.
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Counted& a, const Counted& b) { return a.light[axis] < b.light[axis]; });
    Sums left;
    std::size_t bestAt = box.begin + 1;
    double bestError = -1;
    // Each cut point adds one colour to the left sums, and the right sums come from the box's
    // totals less the left. The first cut is begin + 1, so both halves are never empty; the box
    // must hold two colours or more.
    for (std::size_t at = box.begin + 1; at < box.end; ++at) {
        left.Add(colours[at - 1]);
        Sums right;
        right.weight = box.sums.weight - left.weight;
        right.squares = box.sums.squares - left.squares;
        for (int k = 0; k < 3; ++k) right.sum[k] = box.sums.sum[k] - left.sum[k];
        const double error = left.Error() + right.Error();
        if (bestError < 0 || error < bestError) {
            bestError = error;
            bestAt = at;
        }
    }
    // The halves' sums are recomputed from their colours rather than taken from the running
    // totals.
    Box first{box.begin, bestAt, SumsOf(colours, box.begin, bestAt)};
    Box second{bestAt, box.end, SumsOf(colours, bestAt, box.end)};
    return {first, second};
}

float Distance(const std::array<float, 3>& a, const float* b) {
    const float red = a[0] - b[0], green = a[1] - b[1], blue = a[2] - b[2];
    return red * red + green * green + blue * blue;
}

// k-means over the counted colours, the centres kept in order of red so that the search for the
// nearest stops once red alone is farther than the best found.
void Refine(const std::vector<Counted>& colours, std::vector<std::array<float, 3>>& centres, int passes) {
    std::vector<std::array<double, 4>> totals(centres.size());
    for (int pass = 0; pass < passes; ++pass) {
        // Arrays sort lexicographically, so the centres end up in order of red.
        std::sort(centres.begin(), centres.end());
        std::fill(totals.begin(), totals.end(), std::array<double, 4>{});
        for (const Counted& c : colours) {
            // `start` is the first centre whose red is not below the colour's red. The search then
            // goes right from it and left from just before it.
            const auto start =
                std::lower_bound(centres.begin(), centres.end(), c.light,
                                 [](const auto& centre, const auto& light) { return centre[0] < light[0]; });
            // When every centre's red is below the colour's, the search starts at the last centre.
            std::size_t best = static_cast<std::size_t>(
                std::min(start - centres.begin(), static_cast<std::ptrdiff_t>(centres.size()) - 1));
            float bestDistance = Distance(c.light, centres[best].data());
            for (std::size_t i = best + 1; i < centres.size(); ++i) {
                const float red = centres[i][0] - c.light[0];
                // Further centres differ in red at least this much, so none can be nearer.
                if (red * red >= bestDistance) break;
                const float d = Distance(c.light, centres[i].data());
                if (d < bestDistance) bestDistance = d, best = i;
            }
            for (std::size_t i = static_cast<std::size_t>(start - centres.begin()); i-- > 0;) {
                const float red = c.light[0] - centres[i][0];
                if (red * red >= bestDistance) break;
                const float d = Distance(c.light, centres[i].data());
                if (d < bestDistance) bestDistance = d, best = i;
            }
            // Each colour adds its weighted light to its nearest centre's running total.
            std::array<double, 4>& total = totals[best];
            for (int k = 0; k < 3; ++k) total[k] += double{c.weight} * c.light[k];
            total[3] += c.weight;
        }
        // A centre that no colour chose keeps its place.
        for (std::size_t i = 0; i < centres.size(); ++i)
            if (totals[i][3] > 0)
                for (int k = 0; k < 3; ++k) centres[i][k] = static_cast<float>(totals[i][k] / totals[i][3]);
    }
}

std::vector<Counted> CountColours(const Picture& picture, ChannelBits bits) {
    // There is one count per key, so the memory needed grows with the kept bits: 2^18 counts for
    // 6, 6, 6.
    const std::uint32_t keys = 1u << (bits.red + bits.green + bits.blue);
    std::vector<std::uint32_t> counts(keys);
    std::vector<std::uint8_t> alpha(kRunPixels);
    const bool transparency = picture.HasAlpha();
    ForEachRun(picture, [&](std::uint32_t x, std::uint32_t y, const std::uint8_t* rgb, std::uint32_t count) {
        if (transparency) picture.ReadAlphaRun(x, y, count, alpha.data());
        for (std::uint32_t i = 0; i < count; ++i, rgb += 3)
            if (!transparency || alpha[i] != 0) ++counts[KeyOf(rgb[0], rgb[1], rgb[2], bits)];
    });
    const std::array<float, 256>& linear = LinearOfStored();
    std::vector<Counted> colours;
    // Colours come out in order of key, red's levels first, which is the order a small picture's
    // palette keeps.
    for (std::uint32_t key = 0; key < keys; ++key) {
        if (counts[key] == 0) continue;
        const RgbColour shown = ColourOf(key, bits);
        colours.push_back(
            {key, static_cast<float>(counts[key]), {linear[shown.red], linear[shown.green], linear[shown.blue]}});
    }
    return colours;
}

}  // namespace

Palette ChoosePalette(const Picture& picture, unsigned colours, ChannelBits bits) {
    try {
        std::vector<Counted> counted = CountColours(picture, bits);
        Palette palette;
        palette.reserve(colours);
        // When the picture has this many colours or fewer, each is kept exactly, and the resize
        // fills the rest with default colours. A picture with no counted pixel gets a palette of
        // nothing else.
        if (counted.size() <= colours) {
            for (const Counted& c : counted) palette.push_back(ColourOf(c.key, bits));
            palette.resize(colours);
            return palette;
        }
        std::vector<Box> boxes{{0, counted.size(), SumsOf(counted, 0, counted.size())}};
        while (boxes.size() < colours) {
            // A box of one colour ranks below any box that can split; among the rest, the box with
            // the largest error wins.
            const auto worst = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
                const bool aSplits = a.end - a.begin > 1, bSplits = b.end - b.begin > 1;
                if (aSplits != bSplits) return bSplits;
                return a.sums.Error() < b.sums.Error();
            });
            // If even the top-ranked box cannot split, none can.
            if (worst->end - worst->begin < 2) break;
            const auto [first, second] = Split(counted, *worst);
            *worst = first;
            boxes.push_back(second);
        }
        std::vector<std::array<float, 3>> centres;
        for (const Box& box : boxes) {
            std::array<float, 3> centre{};
            // Every box holds at least one counted colour, so its weight is above 0.
            for (int k = 0; k < 3; ++k) centre[k] = static_cast<float>(box.sums.sum[k] / box.sums.weight);
            centres.push_back(centre);
        }
        Refine(counted, centres, 8);
        for (const std::array<float, 3>& centre : centres) {
            // Each centre goes back to an 8-bit value and then to the nearest level the display
            // can show.
            palette.push_back({NearestShown(LinearToSrgb(centre[0]) * 255, bits.red),
                               NearestShown(LinearToSrgb(centre[1]) * 255, bits.green),
                               NearestShown(LinearToSrgb(centre[2]) * 255, bits.blue)});
        }
        // If splitting stopped early, the resize pads the palette to the size asked for.
        palette.resize(colours);
        return palette;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::unique_ptr<PalettedPicture> PalettedPicture::Make(const Picture& source, Palette palette, ChannelBits bits,
                                                       bool dither) {
    try {
        // Allocation failures in the constructor's vectors surface here as nullptr.
        return std::unique_ptr<PalettedPicture>(new PalettedPicture(source, std::move(palette), bits, dither));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// `nearest_` starts with UINT16_MAX in every slot to mean not found yet, a value no index below
// 256 can take. The error rows are only sized when dithering.
PalettedPicture::PalettedPicture(const Picture& source, Palette palette, ChannelBits bits, bool dither)
    : RecolouredPicture(source),
      palette_(std::move(palette)),
      bits_(bits),
      dither_(dither),
      nearest_(std::size_t{1} << (bits.red + bits.green + bits.blue), UINT16_MAX),
      rgb_(3 * std::size_t{source.Width()}),
      indices_(source.Width()) {
    const std::array<float, 256>& linear = LinearOfStored();
    for (const RgbColour& colour : palette_) {
        paletteLight_.push_back(linear[colour.red]);
        paletteLight_.push_back(linear[colour.green]);
        paletteLight_.push_back(linear[colour.blue]);
    }
    if (dither_) {
        // There are width + 2 columns of three channels: column x lives at x + 1, and the two end
        // columns take the error that would fall off the edges.
        error_.resize(3 * (std::size_t{source.Width()} + 2));
        nextError_.resize(error_.size());
    }
}

std::uint8_t PalettedPicture::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    const std::uint32_t key = KeyOf(red, green, blue, bits_);
    // Each key's nearest entry is computed once and then reused.
    if (nearest_[key] != UINT16_MAX) return static_cast<std::uint8_t>(nearest_[key]);
    const RgbColour shown = ColourOf(key, bits_);
    const std::array<float, 256>& linear = LinearOfStored();
    const std::array<float, 3> light{linear[shown.red], linear[shown.green], linear[shown.blue]};
    std::size_t best = 0;
    // The palette must not be empty. On equal distances the lower index wins.
    float bestDistance = Distance(light, paletteLight_.data());
    for (std::size_t i = 1; i < palette_.size(); ++i) {
        const float d = Distance(light, paletteLight_.data() + 3 * i);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    nearest_[key] = static_cast<std::uint16_t>(best);
    return static_cast<std::uint8_t>(best);
}

void PalettedPicture::MakeRow(std::uint32_t y) const {
    const std::uint32_t width = source_.Width();
    // The first call, or a row above the one last made, starts over from the top with cleared
    // error, since dithering depends on every row above.
    if (y < rowsMade_ || rowsMade_ == 0) {
        rowsMade_ = 0;
        std::fill(error_.begin(), error_.end(), 0.0f);
        std::fill(nextError_.begin(), nextError_.end(), 0.0f);
    }
    // This makes each row from rowsMade_ to y. Each one overwrites `indices_`, so only row y
    // remains, and rowsMade_ ends at y + 1.
    for (; rowsMade_ <= y; ++rowsMade_) {
        ReadRow(source_, rowsMade_, rgb_.data());
        if (!dither_) {
            for (std::uint32_t x = 0; x < width; ++x)
                indices_[x] =
                    Nearest(rgb_[3 * std::size_t{x}], rgb_[3 * std::size_t{x} + 1], rgb_[3 * std::size_t{x} + 2]);
            continue;
        }
        const std::array<float, 256>& linear = LinearOfStored();
        const auto& encode = EncodedOf();
        // The error diffused into this row while the last row was made becomes current, and the
        // next row's error starts from zero.
        std::swap(error_, nextError_);
        std::fill(nextError_.begin(), nextError_.end(), 0.0f);
        // Even rows run left to right and odd rows right to left.
        const bool rightward = rowsMade_ % 2 == 0;
        for (std::uint32_t i = 0; i < width; ++i) {
            const std::uint32_t x = rightward ? i : width - 1 - i;
            // Column x's error sits at x + 1: one column either side takes what falls off the edges.
            const std::size_t at = 3 * (std::size_t{x} + 1);
            std::array<float, 3> target{};
            std::uint8_t value[3];
            for (int k = 0; k < 3; ++k) {
                // Clamping keeps the target in 0 to 1, so the table index below stays within 0 to
                // 4095. For example, 1 × 4095 + 0.5 truncates to 4095.
                target[k] = std::clamp(linear[rgb_[3 * std::size_t{x} + k]] + error_[at + k], 0.0f, 1.0f);
                value[k] = encode[static_cast<int>(target[k] * kSteps + 0.5f)];
            }
            const std::uint8_t index = Nearest(value[0], value[1], value[2]);
            indices_[x] = index;
            const std::ptrdiff_t ahead = rightward ? 3 : -3;
            for (int k = 0; k < 3; ++k) {
                // The error is the clamped target less the chosen colour's light. It goes 7/16 to
                // the next pixel ahead, 3/16 below behind, 5/16 below, and 1/16 below ahead, where
                // ahead follows the row's direction.
                const float left = target[k] - paletteLight_[3 * std::size_t{index} + k];
                error_[at + k + ahead] += left * (7.0f / 16);
                nextError_[at + k - ahead] += left * (3.0f / 16);
                nextError_[at + k] += left * (5.0f / 16);
                nextError_[at + k + ahead] += left * (1.0f / 16);
            }
        }
    }
}

void PalettedPicture::ReadIndexRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* indices) const {
    // Row y is already made when rowsMade_ is y + 1, so a run of the same row costs nothing more.
    // The run must lie within the row.
    if (y + 1 != rowsMade_) MakeRow(y);
    std::copy_n(indices_.begin() + x, count, indices);
}

void PalettedPicture::ReadRun(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t* rgb) const {
    if (y + 1 != rowsMade_) MakeRow(y);
    for (std::uint32_t i = 0; i < count; ++i, rgb += 3) {
        // Each index picks its palette colour.
        const RgbColour& colour = palette_[indices_[x + i]];
        rgb[0] = colour.red;
        rgb[1] = colour.green;
        rgb[2] = colour.blue;
    }
}
