// LZ4 frames made and read by the program itself, where the build has no liblz4 (Debian offers none
// for Windows): the standard frame (magic number, descriptor with the content size, independent
// blocks of at most 4 MiB, end mark) around blocks of a greedy LZ4 compressor. Any LZ4 decoder reads
// what it writes; it reads every frame liblz4 writes. Its blocks are not liblz4's level-9 bytes.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "writers/lz4_frame.h"

namespace {

// The frame's magic number, stored little-endian like every word of the frame, as PutLe32 and Le32
// write and read it.
constexpr std::uint32_t kMagic = 0x184D2204;
constexpr std::size_t kBlockSize = 4u << 20;  // BD 7: blocks of at most 4 MiB
constexpr std::size_t kMinMatch = 4;
constexpr std::size_t kLastLiterals = 5;  // the format's rule: a block ends with 5 literal bytes at least
constexpr std::size_t kMatchLimit = 12;   // and its last match starts 12 bytes before its end at the latest
// The match table has 2^16 slots, indexed by the top 16 bits of a multiplicative hash of four
// bytes.
constexpr int kHashBits = 16;

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t RotateLeft(std::uint32_t value, int bits) { return value << bits | value >> (32 - bits); }

// xxHash32, which the frame descriptor's check byte and the optional checksums use.
std::uint32_t XxHash32(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kP1 = 2654435761u, kP2 = 2246822519u, kP3 = 3266489917u, kP4 = 668265263u, kP5 = 374761393u;
    const std::uint8_t* p = data;
    const std::uint8_t* const end = data + size;
    std::uint32_t hash;
    // This is the seed-0 form. Input of 16 bytes or more runs through four lanes, one 16-byte
    // stripe at a time, which are then merged; shorter input starts from kP5. Either way the
    // remaining 4-byte words and then single bytes are folded in, and the last five steps mix the
    // bits.
    if (size >= 16) {
        std::uint32_t v[4] = {kP1 + kP2, kP2, 0, 0u - kP1};
        for (; end - p >= 16; p += 16)
            for (int i = 0; i < 4; ++i) v[i] = RotateLeft(v[i] + Le32(p + 4 * i) * kP2, 13) * kP1;
        hash = RotateLeft(v[0], 1) + RotateLeft(v[1], 7) + RotateLeft(v[2], 12) + RotateLeft(v[3], 18);
    } else {
        hash = kP5;
    }
    hash += static_cast<std::uint32_t>(size);
    for (; end - p >= 4; p += 4) hash = RotateLeft(hash + Le32(p) * kP3, 17) * kP4;
    for (; p < end; ++p) hash = RotateLeft(hash + *p * kP5, 11) * kP1;
    hash ^= hash >> 15;
    hash *= kP2;
    hash ^= hash >> 13;
    hash *= kP3;
    return hash ^ hash >> 16;
}

// A length past what the token's four bits hold, as bytes of 255 and a last one below it.
void PutLength(std::vector<std::uint8_t>& out, std::size_t length) {
    // For example, a remainder of 300 is written as 255, 45, and exactly 255 is written as 255, 0,
    // so a reader always meets a byte below 255 to stop at.
    for (; length >= 255; length -= 255) out.push_back(255);
    out.push_back(static_cast<std::uint8_t>(length));
}

void PutSequence(std::vector<std::uint8_t>& out, const std::uint8_t* literals, std::size_t literalCount,
                 std::size_t offset, std::size_t matchLength) {
    // The token's high four bits hold the literal count and its low four bits the match length
    // less 4; 15 in either means length bytes follow. For example, 20 literals then a 6-byte match
    // give the token 0xF2, the byte 5, the literals, and the offset low byte first. A match length
    // of 0 marks the block's closing sequence, which has no offset.
    const std::size_t matchCode = matchLength == 0 ? 0 : matchLength - kMinMatch;
    out.push_back(
        static_cast<std::uint8_t>(std::min<std::size_t>(literalCount, 15) << 4 | std::min<std::size_t>(matchCode, 15)));
    if (literalCount >= 15) PutLength(out, literalCount - 15);
    out.insert(out.end(), literals, literals + literalCount);
    if (matchLength == 0) return;
    out.push_back(static_cast<std::uint8_t>(offset));
    out.push_back(static_cast<std::uint8_t>(offset >> 8));
    if (matchCode >= 15) PutLength(out, matchCode - 15);
}

// One block, compressed greedily with a table of the last place each 4-byte group was seen.
std::vector<std::uint8_t> CompressBlock(const std::uint8_t* block, std::size_t size,
                                        std::vector<std::uint32_t>& table) {
    std::vector<std::uint8_t> out;
    // The table is cleared for each block, since blocks are independent and its positions count
    // from this block's start. All ones marks a slot never filled.
    std::fill(table.begin(), table.end(), 0xFFFFFFFFu);
    std::size_t anchor = 0, at = 0;
    const auto hash = [&](std::size_t i) { return (Le32(block + i) * 2654435761u) >> (32 - kHashBits); };
    // A match may only start while at least kMatchLimit bytes remain, so a block shorter than 13
    // bytes is all literals.
    while (size >= kMatchLimit + 1 && at + kMatchLimit <= size) {
        const std::uint32_t slot = hash(at);
        const std::uint32_t earlier = table[slot];
        table[slot] = static_cast<std::uint32_t>(at);
        // The slot may hold another group of four bytes that shares the hash, or a place farther
        // back than a two-byte offset reaches. In either case the search moves on by one byte.
        if (earlier == 0xFFFFFFFFu || at - earlier > 65535 || Le32(block + earlier) != Le32(block + at)) {
            ++at;
            continue;
        }
        std::size_t length = kMinMatch;
        while (at + length < size - kLastLiterals && block[earlier + length] == block[at + length]) ++length;
        PutSequence(out, block + anchor, at - anchor, at - earlier, length);
        at += length;
        anchor = at;
    }
    // The bytes after the last match, at least five of them, or the whole block if nothing
    // matched, form the literals-only closing sequence.
    PutSequence(out, block + anchor, size - anchor, 0, 0);
    return out;
}

// Copies one block's sequences onto `plain`; false when the block is damaged.
bool DecompressBlock(const std::uint8_t* block, std::size_t size, std::vector<std::uint8_t>& plain, std::size_t limit) {
    std::size_t at = 0;
    // This reads a length: a code below 15 is the length itself, and 15 adds following bytes until
    // one below 255. It fails if the block runs out first.
    const auto length = [&](std::size_t code, std::size_t& value) {
        value = code;
        if (code != 15) return true;
        for (;;) {
            if (at >= size) return false;
            const std::uint8_t more = block[at++];
            value += more;
            if (more != 255) return true;
        }
    };
    while (at < size) {
        const std::uint8_t token = block[at++];
        std::size_t literals = 0, match = 0;
        // The literal run must lie inside the block and fit under `limit` before it is copied.
        if (!length(token >> 4, literals) || literals > size - at || literals > limit - plain.size()) return false;
        plain.insert(plain.end(), block + at, block + at + literals);
        at += literals;
        if (at == size) return true;  // the last sequence holds literals only
        if (size - at < 2) return false;
        const std::size_t offset = block[at] | std::size_t{block[at + 1]} << 8;
        at += 2;
        if (!length(token & 15u, match)) return false;
        match += kMinMatch;
        // Copying one byte at a time lets an offset shorter than the match repeat itself. For
        // example, offset 1 with match 5 writes the last byte five more times.
        if (offset == 0 || offset > plain.size() || match > limit - plain.size()) return false;
        for (std::size_t from = plain.size() - offset, i = 0; i < match; ++i) plain.push_back(plain[from + i]);
    }
    // A block whose bytes end right after a match's offset and length is refused, because the
    // closing sequence must hold literals only.
    return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Lz4Frame(const std::vector<std::uint8_t>& plain) {
    try {
        std::vector<std::uint8_t> frame;
        PutLe32(frame, kMagic);
        // Version 01, independent blocks, the content size stated; blocks of at most 4 MiB.
        frame.push_back(0x68);
        frame.push_back(0x70);
        for (int i = 0; i < 8; ++i) frame.push_back(static_cast<std::uint8_t>(std::uint64_t{plain.size()} >> (8 * i)));
        // The descriptor's check byte is bits 8 to 15 of xxHash32 over its ten bytes: the two flag
        // bytes and the eight-byte content size.
        frame.push_back(static_cast<std::uint8_t>(XxHash32(frame.data() + 4, 10) >> 8));
        // One table serves every block; CompressBlock refills it each time.
        std::vector<std::uint32_t> table(std::size_t{1} << kHashBits);
        for (std::size_t start = 0; start < plain.size(); start += kBlockSize) {
            const std::size_t size = std::min(kBlockSize, plain.size() - start);
            const std::vector<std::uint8_t> block = CompressBlock(plain.data() + start, size, table);
            // A block that does not shrink is stored as it is, its size's top bit set.
            const bool stored = block.size() >= size;
            PutLe32(frame, static_cast<std::uint32_t>(stored ? size : block.size()) | (stored ? 0x80000000u : 0));
            if (stored)
                frame.insert(frame.end(), plain.begin() + static_cast<std::ptrdiff_t>(start),
                             plain.begin() + static_cast<std::ptrdiff_t>(start + size));
            else
                frame.insert(frame.end(), block.begin(), block.end());
        }
        // A zero size word ends the frame. No content checksum follows, since the flags written do
        // not announce one.
        PutLe32(frame, 0);
        return frame;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool IsLz4Frame(const std::uint8_t* bytes, std::size_t size) { return size >= 4 && Le32(bytes) == kMagic; }

std::optional<std::vector<std::uint8_t>> Lz4Unframe(const std::uint8_t* bytes, std::size_t size, std::size_t limit,
                                                    std::string& failure) {
    const auto corrupt = [&](const char* what) {
        failure = std::string("has a corrupt LZ4 frame: ") + what;
        return std::nullopt;
    };
    // The shortest frame header is the 4-byte magic number, the two descriptor bytes and the check
    // byte.
    if (size < 7 || !IsLz4Frame(bytes, size)) return corrupt("no frame header");
    const std::uint8_t flags = bytes[4];
    // The version field must be 01, and the reserved bits of both descriptor bytes must be clear.
    if ((flags >> 6) != 1 || (flags & 2u) || (bytes[5] & 0x8Fu)) return corrupt("an unknown frame version or flags");
    const bool blockChecksums = flags & 0x10u, contentSize = flags & 8u, contentChecksum = flags & 4u,
               dictionary = flags & 1u;
    // This is where the descriptor ends. The check byte sits at bytes[header], and the first block
    // size word follows it.
    const std::size_t header = 6 + (contentSize ? 8 : 0) + (dictionary ? 4 : 0);
    if (size < header + 1) return failure = "has an LZ4 frame that is cut short", std::nullopt;
    if (static_cast<std::uint8_t>(XxHash32(bytes + 4, header - 4) >> 8) != bytes[header])
        return corrupt("its header checksum is wrong");
    if (dictionary) return corrupt("it needs a dictionary");
    try {
        std::vector<std::uint8_t> plain;
        std::size_t at = header + 1;
        for (;;) {
            // Each block starts with a 4-byte size word, whose top bit marks a stored block; a
            // zero word ends the blocks.
            if (size - at < 4) return failure = "has an LZ4 frame that is cut short", std::nullopt;
            const std::uint32_t word = Le32(bytes + at);
            at += 4;
            if (word == 0) break;
            const std::size_t blockSize = word & 0x7FFFFFFFu;
            // Checking blockSize first keeps the second subtraction from wrapping. A block
            // checksum announced by the flags is stepped over, not compared.
            if (blockSize > size - at || (blockChecksums && size - at - blockSize < 4))
                return failure = "has an LZ4 frame that is cut short", std::nullopt;
            if (word & 0x80000000u) {
                if (blockSize > limit - plain.size())
                    return failure = "has an LZ4 frame that unpacks to more than " + std::to_string(limit) + " bytes",
                           std::nullopt;
                plain.insert(plain.end(), bytes + at, bytes + at + blockSize);
            } else if (!DecompressBlock(bytes + at, blockSize, plain, limit)) {
                // DecompressBlock fails both on damage and at the limit. A failure is reported as
                // too large only if the bytes copied so far already reach the limit.
                if (plain.size() >= limit)
                    return failure = "has an LZ4 frame that unpacks to more than " + std::to_string(limit) + " bytes",
                           std::nullopt;
                return corrupt("a damaged block");
            }
            at += blockSize + (blockChecksums ? 4 : 0);
        }
        if (contentChecksum) {
            if (size - at < 4) return failure = "has an LZ4 frame that is cut short", std::nullopt;
            if (Le32(bytes + at) != XxHash32(plain.data(), plain.size()))
                return corrupt("its content checksum is wrong");
            at += 4;
        }
        if (contentSize) {
            std::uint64_t stated = 0;
            // The stated size is read little-endian from the eight bytes after the two flag bytes,
            // and compared once every block is unpacked.
            for (int i = 7; i >= 0; --i) stated = stated << 8 | bytes[6 + i];
            if (stated != plain.size()) return corrupt("it holds another size than its header states");
        }
        // Anything after the end mark, or after the content checksum, is refused.
        if (at != size) return failure = "has bytes after its LZ4 frame", std::nullopt;
        return plain;
    } catch (const std::bad_alloc&) {
        failure = "could not be unpacked: out of memory";
        return std::nullopt;
    }
}
