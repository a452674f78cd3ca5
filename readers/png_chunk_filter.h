// The bytes of a PNG file as libspng is given them: every ancillary chunk but transparency left out
// unread, so text, profiles and the like can neither inflate nor be held. The first whole eXIf chunk
// of up to 64 KiB is kept aside, for the orientation tag; libspng would refuse the whole picture
// for a damaged or second one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct spng_ctx;

class PngChunkFilter {
public:
    explicit PngChunkFilter(std::FILE* file) : file_(file) {}

    // libspng's read function (spng_rw_fn): exactly `length` bytes into `destination`, or an SPNG_IO_ error.
    static int Read(spng_ctx* context, void* self, void* destination, std::size_t length);

    // The data of the first eXIf chunk met so far, when its checksum is right; empty otherwise.
    const std::vector<std::uint8_t>& Exif() const { return exif_; }

private:
    int Fill(std::uint8_t* destination, std::size_t length);
    // Reads the next chunk's length and type; skips the chunk when it is left out.
    int NextChunk();
    // Reads an eXIf chunk's data and checksum (its header read); keeps the data when the checksum holds.
    int KeepExif(std::uint32_t length);

    std::FILE* file_;
    // The file signature is passed on first.
    std::uint64_t passing_ = 8;
    // A kept chunk's length and type, waiting to be passed on.
    std::uint8_t header_[8] = {};
    std::size_t headerLeft_ = 0;
    std::vector<std::uint8_t> exif_;
    bool exifMet_ = false;
};
