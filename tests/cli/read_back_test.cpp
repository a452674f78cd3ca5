// --decode through the built program: what it reads back is the conversion's preview, whatever the
// layout, wiring, dithering, format and compression; what it cannot read is one line and exit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "picture_files.h"
#include "program_run.h"
#include "writers/pixel_layout.h"

namespace {

// 13 x 7: flat stretches, a repeated row and colours whose low bits differ, so that runs, copies,
// literals and dithering all show.
Bytes SamplePicture() {
    std::vector<Colour> colours;
    for (std::uint32_t y = 0; y < 7; ++y)
        for (std::uint32_t x = 0; x < 13; ++x) {
            // Row 3 takes row 2's values, which gives the repeated row; every other row uses its
            // own y.
            const std::uint32_t row = y == 3 ? 2 : y;
            // The first four columns share one colour, the flat stretch. Elsewhere the channels
            // change with x and row: x = 5, y = 1 gives {98, 250, 37}, and at x = 12, row = 6 they
            // reach 246, 183 and 222, so no channel wraps.
            colours.push_back(
                x < 4 ? Colour{200, 30, 7}
                      : Colour{std::uint8_t(x * 19 + row * 3), std::uint8_t(255 - x * row), std::uint8_t(row * 37)});
        }
    return PictureFile(13, 7, colours);
}

// 13 x 7 in a 32-bit TGA, stored top row first: colours as above, alpha rising along each row from
// fully transparent, so every level of a plane shows.
Bytes TransparentTga() {
    // The 18-byte header is followed by four bytes per pixel.
    Bytes tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 7, 0, 32, 0x28};
    // Each pixel is written as blue, green, red, alpha, the byte order of 32-bit TGA pixels. Alpha
    // x * 21 runs from 0 in the left column to 252 at x = 12.
    for (std::uint32_t y = 0; y < 7; ++y)
        for (std::uint32_t x = 0; x < 13; ++x)
            for (const std::uint32_t value : {y * 37, 255 - x * y, x * 19 + y * 3, x * 21})
                tga.push_back(static_cast<std::uint8_t>(value));
    return tga;
}

// Each layout is tried with three wirings, two dither settings and eight output formats, which
// makes 48 conversions per layout.
TEST(CliReadBack, shows_what_the_preview_shows) {
    ScratchDir dir;
    const std::string picture = dir.file("sample.bmp");
    WriteFileBytes(picture, SamplePicture());
    for (const LayoutDescription& row : kPixelLayouts)
        for (const char* wiring : {"", " --bgr", " --rotate 90 --flip vertical"})
            for (const char* dither : {"", " --dither"})
                for (const char* format :
                     {"", " --compress rle", " --header", " --header --compress rle", " --header --c-style stdint",
                      " --header --c-style stdint --compress rle", " --compress lz4", " --header --compress lz4"}) {
                    // The read-back run repeats only layout and wiring. Dithering and the format
                    // are left off, so the decode has to recognise the format from the file, and
                    // the dithered values come only from what the file holds.
                    const std::string options = "--layout " + std::string(row.name) + wiring;
                    SCOPED_TRACE(options + dither + format);
                    // Running from inside the scratch directory lets the relative names out,
                    // preview.bmp and back.bmp land there. Each pass overwrites the previous
                    // pass's files before comparing them.
                    const ProgramRun convert =
                        RunProgram(dir, options + dither + format + " --preview preview.bmp -o out '" + picture + "'",
                                   "cd '" + dir.path().string() + "' &&");
                    ASSERT_EQ(convert.exitCode, 0) << convert.err;
                    const ProgramRun back =
                        RunProgram(dir, options + " --decode out -o back.bmp", "cd '" + dir.path().string() + "' &&");
                    ASSERT_EQ(back.exitCode, 0) << back.err;
                    // The files are compared byte for byte, so the two bitmaps' headers must match
                    // as well as their pixels.
                    EXPECT_EQ(ReadFileBytes(dir.file("back.bmp")), ReadFileBytes(dir.file("preview.bmp")));
                }
}

// Unlike the first test, the read-back run is given the same options as the conversion, with
// palette, alpha, size, turn and format included.
TEST(CliReadBack, palettes_and_alpha_planes_show_what_the_preview_shows) {
    ScratchDir dir;
    const std::string picture = dir.file("sample.tga");
    WriteFileBytes(picture, TransparentTga());
    // Each plane setting mixes palette size, alpha depth, layout, wiring, resizing and turning.
    // Each is crossed with five formats, 40 conversions in all.
    for (const char* planes :
         {"--alpha 1", "--alpha 4 --size 20x9 --dither", "--alpha 8 --rotate 90", "--palette 2",
          "--palette 16 --dither --flip vertical", "--palette 256 --alpha 4 --layout rgb565-le",
          "--alpha 4 --layout rgb888", "--palette 4 --alpha 1 --layout rgb565 --bgr --size 9x9 --filter nearest"})
        for (const char* format : {"", " --header --c-style stdint", " --compress rle",
                                   " --header --c-style stdint --compress rle", " --compress lz4"}) {
            const std::string options = std::string(planes) + format;
            SCOPED_TRACE(options);
            const std::string in = "cd '" + dir.path().string() + "' &&";
            const ProgramRun convert = RunProgram(dir, options + " --preview preview.bmp -o out '" + picture + "'", in);
            ASSERT_EQ(convert.exitCode, 0) << convert.err;
            const ProgramRun back = RunProgram(dir, options + " --decode out -o back.bmp", in);
            ASSERT_EQ(back.exitCode, 0) << back.err;
            EXPECT_EQ(ReadFileBytes(dir.file("back.bmp")), ReadFileBytes(dir.file("preview.bmp")));
        }
}

// A --c-extern pair reads back from either half, the other read beside it; without that other half
// the failure names it.
TEST(CliReadBack, c_extern_pairs_read_back_from_either_half) {
    ScratchDir dir;
    const std::string picture = dir.file("sample.tga");
    WriteFileBytes(picture, TransparentTga());
    const std::string in = "cd '" + dir.path().string() + "' &&";
    // The third setting keeps the default layout with RLE. Being last, its pair.h and pair.c are
    // the files left for the check after the loop.
    for (const char* planes : {"--layout rgb565 --alpha 1", "--palette 16 --alpha 4", "--compress rle"}) {
        const std::string options = std::string(planes) + " --header --c-style stdint --c-extern";
        SCOPED_TRACE(options);
        // With --c-extern the conversion writes pair.h and also the pair.c that the loop over
        // halves reads.
        ASSERT_EQ(RunProgram(dir, options + " --preview preview.bmp -o pair.h '" + picture + "'", in).exitCode, 0);
        for (const char* half : {"pair.h", "pair.c"}) {
            // Only the plane options are repeated, not header, style or extern, so the program
            // must tell from the file itself which half it was given.
            const ProgramRun back = RunProgram(dir, std::string(planes) + " --decode " + half + " -o back.bmp", in);
            ASSERT_EQ(back.exitCode, 0) << half << ": " << back.err;
            EXPECT_EQ(ReadFileBytes(dir.file("back.bmp")), ReadFileBytes(dir.file("preview.bmp"))) << half;
        }
    }
    // Removing pair.c leaves the pair.h of the last, RLE-only run, which is why the lone read
    // repeats --compress rle.
    std::filesystem::remove(dir.file("pair.c"));
    const ProgramRun alone = RunProgram(dir, "--compress rle --decode pair.h -o back.bmp", in);
    EXPECT_EQ(alone.exitCode, 1);
    // The error names the half that is absent, not the one that was given.
    EXPECT_NE(alone.err.find("pair.c cannot be read"), std::string::npos) << alone.err;
}

// A picture of 16 colours at --palette 16 shows exactly as without a palette, in every layout.
TEST(CliReadBack, sixteen_colours_at_sixteen_come_back_exact) {
    ScratchDir dir;
    const std::string picture = dir.file("sixteen.bmp");
    std::vector<Colour> colours;
    // Red and green follow i % 16 and blue follows i % 4. Since 4 divides 16, pixels i and i + 16
    // are identical, so exactly 16 colours exist: i = 0 and 16 both give {0, 255, 0}, and i = 5
    // gives {85, 175, 80}.
    for (std::uint32_t i = 0; i < 5 * 4; ++i)
        colours.push_back({std::uint8_t(i % 16 * 17), std::uint8_t(255 - i % 16 * 16), std::uint8_t(i % 4 * 80)});
    WriteFileBytes(picture, PictureFile(5, 4, colours));
    const std::string here = "cd '" + dir.path().string() + "' &&";
    for (const char* layout : {"rgb666", "rgb565 --bgr"}) {
        SCOPED_TRACE(layout);
        const std::string options = std::string("--layout ") + layout;
        // Both runs write the same out file; only the two previews are compared, with no
        // read-back.
        ASSERT_EQ(RunProgram(dir, options + " --preview full.bmp -o out '" + picture + "'", here).exitCode, 0);
        ASSERT_EQ(RunProgram(dir, options + " --palette 16 --preview p16.bmp -o out '" + picture + "'", here).exitCode,
                  0);
        EXPECT_EQ(ReadFileBytes(dir.file("p16.bmp")), ReadFileBytes(dir.file("full.bmp")));
    }
}

// A compressed stream states its layout and wiring: turning it back for a panel mounted turned needs
// only the turn, whatever layout the command line would default to.
TEST(CliReadBack, compressed_streams_turn_back_in_their_own_layout) {
    ScratchDir dir;
    const std::string picture = dir.file("sample.bmp");
    WriteFileBytes(picture, SamplePicture());
    const std::string here = "cd '" + dir.path().string() + "' &&";
    // Each remaining layout, with and without --bgr, is written in the two RLE formats and turned
    // 90 degrees.
    for (const LayoutDescription& row : kPixelLayouts) {
        if (row.layout == PixelLayout::Rgb666) continue;  // the default, which would hide a wrong one
        for (const char* wiring : {"", " --bgr"})
            for (const char* format : {" --compress rle", " --header --c-style stdint --compress rle"}) {
                const std::string options = "--layout " + std::string(row.name) + wiring + format + " --rotate 90";
                SCOPED_TRACE(options);
                const ProgramRun convert =
                    RunProgram(dir, options + " --preview preview.bmp -o out '" + picture + "'", here);
                ASSERT_EQ(convert.exitCode, 0) << convert.err;
                // Layout, wiring and format are left to the stream; only the turn is given on the
                // command line.
                const ProgramRun back = RunProgram(dir, "--rotate 90 --decode out -o back.bmp", here);
                ASSERT_EQ(back.exitCode, 0) << back.err;
                EXPECT_EQ(ReadFileBytes(dir.file("back.bmp")), ReadFileBytes(dir.file("preview.bmp")));
            }
    }
}

// A stdint header of words holds each pixel's value, which both 16-bit layouts show alike: it reads
// back without --layout.
TEST(CliReadBack, words_read_back_without_their_layout) {
    ScratchDir dir;
    const std::string picture = dir.file("sample.bmp");
    WriteFileBytes(picture, SamplePicture());
    const std::string here = "cd '" + dir.path().string() + "' &&";
    for (const char* layout : {"rgb565", "rgb565-le"})
        for (const char* wiring : {"", " --bgr"}) {
            SCOPED_TRACE(std::string(layout) + wiring);
            const ProgramRun convert = RunProgram(dir,
                                                  std::string("--header --c-style stdint --layout ") + layout + wiring +
                                                      " --preview preview.bmp -o out.h '" + picture + "'",
                                                  here);
            ASSERT_EQ(convert.exitCode, 0) << convert.err;
            // --bgr is still passed when the conversion used it, while --layout is left off for
            // both 16-bit layouts.
            const ProgramRun back = RunProgram(dir, std::string("--decode out.h -o back.bmp") + wiring, here);
            ASSERT_EQ(back.exitCode, 0) << back.err;
            EXPECT_EQ(ReadFileBytes(dir.file("back.bmp")), ReadFileBytes(dir.file("preview.bmp")));
        }
}

// --compress lz4 frames the very bytes the raw colour stream holds, as an independent LZ4 decoder (the
// lz4 tool) unpacks them.
TEST(CliReadBack, lz4_frames_hold_the_raw_colour_stream) {
    // command -v is the POSIX shell check for a program on the path; without lz4 the test is
    // skipped rather than failed.
    if (std::system("command -v lz4 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no lz4 tool";
    ScratchDir dir;
    const std::string picture = dir.file("sample.bmp");
    WriteFileBytes(picture, SamplePicture());
    const std::string here = "cd '" + dir.path().string() + "' &&";
    for (const char* options : {"--layout rgb565", "--layout rgb666 --bgr", "--layout rgb888 --dither"}) {
        SCOPED_TRACE(options);
        // The same options write the plain stream and then the LZ4-framed one, so the two outputs
        // differ only by the framing.
        ASSERT_EQ(RunProgram(dir, std::string(options) + " -o plain.bmc '" + picture + "'", here).exitCode, 0);
        ASSERT_EQ(
            RunProgram(dir, std::string(options) + " --compress lz4 -o framed.bmc '" + picture + "'", here).exitCode,
            0);
        // -d decompresses, -q quiets, and -f overwrites the unpacked file left by the previous
        // pass.
        ASSERT_EQ(std::system(("lz4 -d -q -f '" + dir.file("framed.bmc") + "' '" + dir.file("unpacked") + "'").c_str()),
                  0);
        EXPECT_EQ(ReadFileBytes(dir.file("unpacked")), ReadFileBytes(dir.file("plain.bmc")));
    }
}

// Every case must fail with exit 1 and a single stderr line that starts with the program name and
// the input path, and must leave no output file.
TEST(CliReadBack, what_it_cannot_read_is_one_line_and_exit_1) {
    // Strings built with an explicit length keep embedded zero bytes, where a plain literal would
    // stop at the first one.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"raw stream of other sides", std::string("\0\2\0\2", 4) + std::string(11, '\1')},
        {"compressed stream cut", std::string("VRLE\1\2\0\0\2\0\2\x81\xF8", 13)},
        {"compressed stream of a later version", std::string("VRLE\4\2\0\0\1\0\1\0\0\0", 14)},
        {"LZ4 frame cut", std::string("\x04\x22\x4D\x18\x64\x40\xA7\x05\0\0\x80\0\0\x02", 14)},
        {"text without an array", "#define X 1\n"},
        {"array of words short of its sides",
         "#define A_WIDTH 2\n#define A_HEIGHT 1\nstatic const uint16_t A[] = {0x1234};\n"},
        {"array value out of range", "const unsigned char pic[]={ 0,1,0,1,63,300,2 };\n"},
        {"alpha plane missing",
         "#define A_WIDTH 1\n#define A_HEIGHT 1\n#define A_ALPHA_BITS 1\nstatic const uint8_t A[] = {1,2,3};\n"},
        {"alpha bits the program does not write",
         "#define A_WIDTH 1\n#define A_HEIGHT 1\n#define A_ALPHA_BITS 2\nstatic const uint8_t A[] = {1,2,3};\n"
         "static const uint8_t A_alpha[] = {0x80};\n"},
        {"indices of other sides",
         "#define A_WIDTH 3\n#define A_HEIGHT 1\n#define A_COLOURS 2\nstatic const uint8_t A_palette[] = "
         "{0,0,0,1,1,1};\n"
         "static const uint8_t A[] = {0x80, 0};\n"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.file("in"), Bytes(c.bytes.begin(), c.bytes.end()));
        // Absolute paths are given with no change of directory, so the path in the message is the
        // one built here.
        const ProgramRun run = RunProgram(dir, "--decode '" + dir.file("in") + "' -o '" + dir.file("back.bmp") + "'");
        EXPECT_EQ(run.exitCode, 1);
        // rfind from position 0 only matches at the start, so this checks that the error begins
        // with the prefix.
        EXPECT_EQ(run.err.rfind("vandrel-convert: " + dir.file("in") + ": ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // The output must be absent after every case; a bitmap left by an earlier case would fail
        // the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir.file("back.bmp")));
    }
}

}  // namespace
