// Which colours the compressed stream's table holds.
#include "stream_colour_table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace stream_encoding {

std::vector<std::uint32_t> ChooseTable(const std::unordered_map<std::uint32_t, std::uint32_t>& literals, unsigned bpp,
                                       std::uint64_t streamBytes) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> worth;
    for (const auto& [colour, count] : literals)
        if (count * (bpp - 1) > bpp) worth.emplace_back(count, colour);
    std::sort(worth.begin(), worth.end(), std::greater<>());
    if (worth.size() > 256) worth.resize(256);
    // Each literal pixel of a tabled colour saves all but one of its bytes; each colour costs its bytes.
    std::uint64_t saved = 0;
    std::vector<std::uint32_t> colours;
    for (const auto& [count, colour] : worth) {
        colours.push_back(colour);
        saved += std::uint64_t{count} * (bpp - 1) - bpp;
    }
    if (saved * 64 < streamBytes) colours.clear();
    return colours;
}

}  // namespace stream_encoding
