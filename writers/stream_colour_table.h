// The compressed stream's table of colours: those that literals repeat, named by an index where they
// come again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stream_encoding {

// Colours the stream's table holds, by their number, and each one's index.
class ColourTable {
public:
    void Assign(std::vector<std::uint32_t> colours) {
        colours_ = std::move(colours);
        index_.clear();
        for (std::size_t i = 0; i < colours_.size(); ++i) index_.emplace(colours_[i], static_cast<std::uint8_t>(i));
    }
    const std::vector<std::uint32_t>& Colours() const { return colours_; }
    // The colour's index, or -1.
    int IndexOf(std::uint32_t colour) const {
        const auto at = index_.find(colour);
        return at == index_.end() ? -1 : at->second;
    }

private:
    std::vector<std::uint32_t> colours_;
    std::unordered_map<std::uint32_t, std::uint8_t> index_;
};

// The colours worth a table: those that literals repeat often enough (`literals`, each colour's count)
// to pay for their place in it, most repeated first, at most 256. None where together they would save
// less than a 64th of a stream of `streamBytes` without them: the second encoding would cost more time
// than its bytes are worth.
std::vector<std::uint32_t> ChooseTable(const std::unordered_map<std::uint32_t, std::uint32_t>& literals, unsigned bpp,
                                       std::uint64_t streamBytes);

}  // namespace stream_encoding
