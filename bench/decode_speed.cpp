// Host decoding speed of a compressed stream beside LZ4_decompress_safe of the same raw bytes (an LZ4
// block at level 9) and memcpy of them: megabytes of pixels a second, best of several rounds.
// Usage: decode_speed STREAM RAW
#define VANDREL_DECODE_IMPLEMENTATION
#include "vandrel/decode.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<char> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Megabytes a second of `bytes` output for the fastest of the rounds of `run`.
template <typename Run>
double Speed(std::size_t bytes, Run run) {
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        int times = 0;
        do {
            run();
            ++times;
        } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(40));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / times);
    }
    return static_cast<double>(bytes) / best / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode_speed STREAM RAW\n");
        return 2;
    }
    const std::vector<char> stream = ReadAll(argv[1]), raw = ReadAll(argv[2]);
    std::vector<char> block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
    block.resize(static_cast<std::size_t>(
        LZ4_compress_HC(raw.data(), block.data(), static_cast<int>(raw.size()), static_cast<int>(block.size()), 9)));
    std::vector<char> out(raw.size());
    std::vector<std::uint8_t> row(65535 * 3);
    int failed = 0;
    const double ours = Speed(raw.size(), [&] {
        vandrel_decoder d;
        int e = vandrel_decode_open(&d, reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        for (unsigned y = 0; e == 0 && y < d.height; ++y) e = vandrel_decode_row(&d, row.data());
        failed |= e;
    });
    const double lz4 = Speed(raw.size(), [&] {
        failed |= LZ4_decompress_safe(block.data(), out.data(), static_cast<int>(block.size()),
                                      static_cast<int>(out.size())) != static_cast<int>(raw.size());
    });
    const double copy = Speed(raw.size(), [&] {
        std::memcpy(out.data(), raw.data(), raw.size());
        __asm__ volatile("" : : "r"(out.data()) : "memory");
    });
    if (failed) {
        std::fprintf(stderr, "decode_speed: a decoder failed\n");
        return 1;
    }
    std::printf("%.0f %.0f %.0f\n", ours, lz4, copy);
    return 0;
}
