// The built program as a build script meets it: where outputs land, exit codes, and the exact
// message of every failure, with no partial file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "cli/run_command_line.h"
#include "picture_files.h"
#include "program_run.h"
#include "white_pixel.h"

namespace fs = std::filesystem;

namespace {

const std::vector<Colour> kWhite{{255, 255, 255}};

// Each test gets its own ScratchDir, and every helper works inside it.
class CliProgram : public ::testing::Test {
protected:
    // Writes a width × height picture of white pixels at the given bit depth and returns its full
    // path. A name with folders needs them to exist first, which is why the tests create them
    // before calling.
    std::string Picture(const std::string& name, std::uint32_t width = 1, std::uint32_t height = 1,
                        std::uint16_t depth = 24) {
        const std::string path = dir.file(name);
        WriteFileBytes(path,
                       PictureFile(width, height, std::vector<Colour>(width * height, Colour{255, 255, 255}), depth));
        return path;
    }
    // symlink_status does not follow links, so a link to a device or a dangling link still counts
    // as existing.
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir.path() / name)); }
    // is_regular_file follows links: a link to /dev/full or a directory is not a regular file.
    bool IsRegularFile(const std::string& name) const { return fs::is_regular_file(dir.path() / name); }
    // Single quotes keep spaces, backslashes and double quotes in a path as one shell word.
    std::string Quoted(const std::string& path) const { return "'" + path + "'"; }

    ScratchDir dir;
};

}  // namespace

// The picture is named relative to the scratch folder after a cd. Its output must land in pics/
// and not in the working directory.
TEST_F(CliProgram, output_lands_beside_the_picture_not_in_the_working_directory) {
    fs::create_directory(dir.path() / "pics");
    fs::create_directory(dir.path() / "elsewhere");
    Picture("pics/logo.bmp");
    const ProgramRun run = RunProgram(dir, "pics/logo.bmp", "cd '" + dir.path().string() + "' &&");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes(dir.file("pics/logo.bmc")), kWhitePixelStream);
    EXPECT_FALSE(Exists("logo.bmc"));
}

TEST_F(CliProgram, dash_output_goes_to_standard_output_only) {
    const ProgramRun run = RunProgram(dir, "-o - " + Quoted(Picture("white.bmp")));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string(kWhitePixelStream.begin(), kWhitePixelStream.end()));
    EXPECT_FALSE(Exists("white.bmc"));
}

// A missing picture makes the exit code 1, but the pictures before and after it are still
// converted, and the missing one leaves no output.
TEST_F(CliProgram, batch_goes_on_past_a_failed_picture) {
    const std::string first = Picture("first.bmp");
    const std::string missing = dir.file("missing.bmp");
    const std::string last = Picture("last.bmp");
    const ProgramRun run = RunProgram(dir, Quoted(first) + " " + Quoted(missing) + " " + Quoted(last));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vandrel-convert: " + missing + ": File not found\n");
    EXPECT_EQ(ReadFileBytes(dir.file("first.bmc")), kWhitePixelStream);
    EXPECT_EQ(ReadFileBytes(dir.file("last.bmc")), kWhitePixelStream);
    EXPECT_FALSE(Exists("missing.bmc"));
}

TEST_F(CliProgram, pictures_that_cannot_be_converted_name_their_cause) {
    WriteFileBytes(dir.file("text.bmp"), Bytes(60, 'x'));
    // Compression 3 is BMP bit fields. The header promises 4 bytes of pixels, and 4 zero bytes
    // follow it, where the three masks should be.
    Bytes bitFields = BmpHeader({.bitsPerPixel = 32, .imageSize = 4, .compression = 3});
    bitFields.resize(bitFields.size() + 4);
    WriteFileBytes(dir.file("fields.bmp"), bitFields);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"text.bmp", "File is not a valid BMP image; Qt: Unsupported image format"},
        // Bit fields whose three masks are missing.
        {"fields.bmp", "the file ends early: it stops inside its bit masks"},
        {Picture("wide.bmp", 65536, 1),
         "picture is 65536 x 1 pixels; at most 65535 wide and 65535 high can be converted"},
    };
    for (const auto& [picture, cause] : cases) {
        // Picture returns a full path while the other rows give bare names; taking the file name
        // and joining it to the folder gives one path for both kinds.
        const std::string path = dir.file(fs::path(picture).filename().string());
        const ProgramRun run = RunProgram(dir, Quoted(path));
        EXPECT_EQ(run.exitCode, 1) << cause;
        EXPECT_EQ(run.err, "vandrel-convert: " + path + ": " + cause + "\n");
        EXPECT_FALSE(Exists(fs::path(path).stem().string() + ".bmc")) << cause;
    }
}

// A missing folder and a directory in the output's place each give the system's reason. The
// directory is left as it was.
TEST_F(CliProgram, output_that_cannot_be_created_gives_the_system_reason) {
    const std::string picture = Picture("white.bmp");
    const std::string inMissingFolder = dir.file("missing/out.bmc");
    ProgramRun run = RunProgram(dir, "-o " + Quoted(inMissingFolder) + " " + Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "vandrel-convert: " + picture + ": cannot create " + inMissingFolder + ": No such file or directory\n");

    fs::create_directory(dir.path() / "white.bmc");
    run = RunProgram(dir, Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "vandrel-convert: " + picture + ": cannot create " + dir.file("white.bmc") + ": Is a directory\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / "white.bmc"));
}

// Raw stream: 4 prefix bytes + 40 × 40 × 3 = 4804 bytes. ulimit -f 1 caps files at one 1024-byte
// block.
TEST_F(CliProgram, failed_write_leaves_no_partial_file) {
    // 40 x 40 gives 4804 bytes; the file size limit stops the write after 1024 with "File too large".
    const std::string picture = Picture("big.bmp", 40, 40);
    // Ignoring SIGXFSZ makes the write over the cap fail with EFBIG instead of killing the
    // process, so the program can report it and remove the partial file.
    const ProgramRun run = RunProgram(dir, Quoted(picture), "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vandrel-convert: " + picture + ": cannot write " + dir.file("big.bmc") + ": File too large\n");
    EXPECT_FALSE(Exists("big.bmc"));
}

// With no reader on a FIFO, a non-blocking open for writing fails with ENXIO, whose text is the
// expected reason; a blocking open would wait for a reader.
TEST_F(CliProgram, pipe_without_reader_as_output_fails_at_once) {
    // In-process, so that the alarm ends a regression that waits for a reader.
    const std::string picture = Picture("white.bmp");
    ASSERT_EQ(mkfifo(dir.file("white.bmc").c_str(), 0600), 0);
    const auto run = [&] { return RunCommandLine({picture}, stdout, stderr) == 1; };
    // The ^ and $ anchors demand that standard error holds this one message and nothing else.
    EXPECT_EXIT(
        ExitWithinSeconds(10, run), ::testing::ExitedWithCode(0),
        "^vandrel-convert: " + picture + ": cannot create " + dir.file("white.bmc") + ": No such device or address\n$");
}

// pic.bmp and pic.BMP both map to pic.bmc. The second is 2 × 1, so its output would differ from
// the kept one-pixel stream if it were written.
TEST_F(CliProgram, batch_never_replaces_its_own_earlier_output) {
    // Both pictures are named "pic.bmc" beside themselves; the second one's would replace the first's.
    const std::string first = Picture("pic.bmp");
    const std::string second = Picture("pic.BMP", 2, 1);
    // The link gives a second spelling of the same folder, so the clash must be found by the file
    // reached and not by the path text.
    fs::create_directory_symlink(dir.path(), dir.path() / "same");
    for (const std::string& clash : {second, dir.file("same/pic.BMP")}) {
        fs::remove(dir.file("pic.bmc"));
        const ProgramRun run = RunProgram(dir, Quoted(first) + " " + Quoted(clash));
        EXPECT_EQ(run.exitCode, 1) << clash;
        // The message spells the clashing output from the picture path as given, through the link.
        const std::string output = fs::path(clash).replace_extension(".bmc").string();
        EXPECT_EQ(run.err, "vandrel-convert: " + clash + ": the output " + output + " would replace the output of " +
                               first + "\n");
        EXPECT_EQ(ReadFileBytes(dir.file("pic.bmc")), kWhitePixelStream) << clash;
    }
}

// Each stdint header's array is named after its output file, so that headers of one call can be
// included together; the window's style keeps its one name. Each row: the arguments (pictures made
// beforehand), the header read back and the name its array and guard must carry.
TEST_F(CliProgram, stdint_headers_are_named_after_their_output_files) {
    // Rows cover the renaming rules. "2-icon" becomes "_2_icon", since a leading digit gets '_'
    // and '-' becomes '_'. The keyword "int" gets a trailing '_' and a space becomes '_'. -o names
    // the array after the output, --name overrides it, and without stdint it stays "pic".
    fs::create_directory(dir.path() / "out");
    // "pics\\x.bmp" is one file in the scratch folder whose name holds a backslash; its header is
    // expected as x.h.
    for (const char* name : {"a.bmp", "b.bmp", "2-icon.bmp", "int.bmp", "my logo.bmp", "pics\\x.bmp"}) Picture(name);
    struct Row {
        std::string arguments;
        std::string header;
        std::string name;  // of the array; the guard is it upper-cased
    };
    const Row rows[] = {
        {"--c-style stdint a.bmp b.bmp", "a.h", "a"},
        {"--c-style stdint a.bmp b.bmp", "b.h", "b"},
        {"--c-style stdint 2-icon.bmp", "2-icon.h", "_2_icon"},
        {"--c-style stdint int.bmp", "int.h", "int_"},
        {"--c-style stdint 'my logo.bmp'", "my logo.h", "my_logo"},
        {"--c-style stdint 'pics\\x.bmp'", "x.h", "x"},
        {"--c-style stdint -o out/sprite.h a.bmp", "out/sprite.h", "sprite"},
        {"--c-style stdint --name logo -o out/sprite.h a.bmp", "out/sprite.h", "logo"},
        {"a.bmp b.bmp", "b.h", "pic"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        const ProgramRun run = RunProgram(dir, "--header " + row.arguments, "cd '" + dir.path().string() + "' &&");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string text = ReadText(dir.file(row.header));
        // The window style writes "const unsigned char", stdint writes "uint8_t", and only the
        // window rows use "pic".
        const bool window = row.name == "pic";
        EXPECT_NE(text.find((window ? "const unsigned char " : "uint8_t ") + row.name + "[]"), std::string::npos)
            << text.substr(0, 120);
        // For example my_logo gives MY_LOGO_H; the guard is checked only for stdint rows.
        std::string guard = row.name + "_H";
        std::transform(guard.begin(), guard.end(), guard.begin(), [](char c) { return std::toupper(c); });
        if (!window) {
            EXPECT_NE(text.find("#ifndef " + guard + "\n"), std::string::npos) << text.substr(0, 120);
        }
    }
    // Two pictures whose arrays would share a name (or a guard): the later one fails naming both.
    fs::create_directory(dir.path() / "one");
    fs::create_directory(dir.path() / "two");
    const std::string first = Picture("one/logo.bmp"), second = Picture("two/LOGO.bmp");
    const ProgramRun clash = RunProgram(dir, "--header --c-style stdint " + Quoted(first) + " " + Quoted(second));
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.err, "vandrel-convert: " + second + ": its array LOGO would clash with the array logo of " + first +
                             "; convert it in a call of its own, with --name\n");
    EXPECT_TRUE(Exists("one/logo.h"));
    EXPECT_FALSE(Exists("two/LOGO.h"));
}

// Every write to /dev/full fails with ENOSPC, so creating the output through the link succeeds and
// the write fails.
TEST_F(CliProgram, full_device_as_output_is_reported_and_left_alone) {
    const std::string picture = Picture("white.bmp");
    fs::create_symlink("/dev/full", dir.path() / "white.bmc");
    const ProgramRun run = RunProgram(dir, Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vandrel-convert: " + picture + ": cannot write " + dir.file("white.bmc") +
                           ": No space left on device\n");
    // Nothing partial was stored anywhere, and a device is never deleted.
    EXPECT_FALSE(IsRegularFile("white.bmc"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // The shell redirect makes standard output the full device; the message then names standard
    // output instead of a path.
    const ProgramRun toStdout = RunProgram(dir, "-o - " + Quoted(picture) + " >/dev/full");
    EXPECT_EQ(toStdout.exitCode, 1);
    EXPECT_EQ(toStdout.err,
              "vandrel-convert: " + picture + ": cannot write to standard output: No space left on device\n");
}

// The picture is already named pic.bmc, so its output path is the picture's own path. The refusal
// must come before the file is opened for writing, or the picture would be emptied.
TEST_F(CliProgram, output_named_like_the_picture_does_not_destroy_it) {
    // The naming rule turns "pic.bmc" into "pic.bmc": converting must not empty the picture.
    const std::string picture = Picture("pic.bmc");
    const Bytes original = ReadFileBytes(picture);
    const ProgramRun run = RunProgram(dir, Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "vandrel-convert: " + picture + ": the output " + picture + " would replace the picture itself\n");
    EXPECT_EQ(ReadFileBytes(picture), original);
}

// Usage errors exit 2, add the "Try ... --help" line, and convert none of the pictures given.
TEST_F(CliProgram, usage_errors_exit_2_and_convert_nothing) {
    const std::string picture = Picture("a.bmp");
    const std::string other = Picture("b.bmp");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"-o x.bmc " + Quoted(picture) + " " + Quoted(other), "-o names one output, but 2 pictures were given"},
        {"--frobnicate " + Quoted(picture), "unknown option '--frobnicate'"},
        {Quoted(picture) + " -o", "option '-o' needs a path"},
        {"--header", "no picture given"},
        {"--header --name logo " + Quoted(picture) + " " + Quoted(other),
         "--name names one array, but 2 pictures were given"},
        {"--header --name 2logo " + Quoted(picture),
         "the array name '2logo' starts with a digit; a C identifier starts with a letter or '_'"},
        {"--header --c-extern " + Quoted(picture),
         "--c-extern splits the stdint header: add --header --c-style stdint"},
        {"--header --c-style stdint --c-extern -o - " + Quoted(picture),
         "--c-extern writes two files, the .h and the .c, not to '-'"},
    };
    for (const auto& [arguments, reason] : cases) {
        const ProgramRun run = RunProgram(dir, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.err, "vandrel-convert: " + reason + "\nTry 'vandrel-convert --help' for more information.\n");
    }
    EXPECT_FALSE(Exists("a.bmc"));
    EXPECT_FALSE(Exists("b.bmc"));
    EXPECT_FALSE(Exists("x.bmc"));
}

TEST_F(CliProgram, help_and_version) {
    ProgramRun run = RunProgram(dir, "--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: vandrel-convert [OPTION]... PICTURE...\n")) << run.out;
    EXPECT_EQ(run.err, "");
    run = RunProgram(dir, "--version");
    EXPECT_EQ(run.exitCode, 0);
    // VANDREL_EXPECTED_VERSION is pasted in as a string literal by the build.
    EXPECT_EQ(run.out, "vandrel-convert " VANDREL_EXPECTED_VERSION "\n");
}

// 2 × 1 at 3 bytes a pixel is a 6-byte row, padded to 8; with the 54-byte header that makes 62
// bytes.
TEST_F(CliProgram, preview_beside_the_output) {
    const std::string picture = Picture("white.bmp", 2, 1);
    const ProgramRun run = RunProgram(dir, "--preview " + Quoted(dir.file("seen.bmp")) + " " + Quoted(picture));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(IsRegularFile("white.bmc"));
    // 54 header bytes, then one row of two white pixels padded to 8 bytes.
    const Bytes preview = ReadFileBytes(dir.file("seen.bmp"));
    ASSERT_EQ(preview.size(), 62u);
    EXPECT_EQ(Bytes(preview.begin() + 54, preview.end()), (Bytes{255, 255, 255, 255, 255, 255, 0, 0}));
}

// The preview is 54 + 40 rows × 120 bytes = 4854, over the 1024-byte cap. Writes to /dev/null are
// not counted against it, so only the preview fails.
TEST_F(CliProgram, preview_failures_leave_no_partial_preview) {
    const std::string picture = Picture("big.bmp", 40, 40);
    // Output to /dev/null is not bound by the file size limit; the 4854-byte preview is.
    ProgramRun run = RunProgram(dir, "-o /dev/null --preview " + Quoted(dir.file("seen.bmp")) + " " + Quoted(picture),
                                "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(run.exitCode, 1);
    // Preview failures show a reason from the image writer with the system text in brackets,
    // unlike the output's messages.
    EXPECT_EQ(run.err, "vandrel-convert: " + picture + ": cannot write the preview " + dir.file("seen.bmp") +
                           ": File input/output error (File too large)\n");
    EXPECT_FALSE(Exists("seen.bmp"));

    const std::string inMissingFolder = dir.file("missing/seen.bmp");
    run = RunProgram(dir, "--preview " + Quoted(inMissingFolder) + " " + Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vandrel-convert: " + picture + ": cannot write the preview " + inMissingFolder +
                           ": File not found (No such file or directory)\n");

    // A preview that would overwrite the conversion's own output is refused before anything is written.
    run = RunProgram(dir, "--preview " + Quoted(dir.file("big.bmc")) + " " + Quoted(picture));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "vandrel-convert: " + picture + ": the preview " + dir.file("big.bmc") + " would replace the output\n");
}

// --c-extern writes the .h and the .c beside it under the whole output policy: both or neither, and the
// .c is checked against the picture and the batch's earlier outputs. Each row: shell steps run first,
// the arguments, the message, and the files that must not be left as regular files.
TEST_F(CliProgram, c_extern_writes_both_files_or_neither) {
    // The pictures include pic.c, for the row whose .c output would land on a picture, and one
    // with a double quote in its name.
    for (const char* name : {"white.bmp", "pic.c", "one/a.bmp", "two/b.bmp", "q\"x.bmp"}) {
        fs::create_directories((dir.path() / name).parent_path());
        Picture(name);
    }
    const std::string options = "--header --c-style stdint --c-extern ";
    struct Row {
        std::string before;
        std::string arguments;
        std::string err;
        std::vector<std::string> absent;
    };
    // Writing the .c into a link to /dev/full fails, and the .h written with it is gone too. A
    // directory at white.c leaves only the .h to check, since the directory stays. one/a.c linking
    // to two/b.c makes b's .c the file a already wrote. A quote in the .h name cannot go in the
    // .c's #include.
    const Row rows[] = {
        {"ln -s /dev/full white.c;",
         "white.bmp",
         "white.bmp: cannot write white.c: No space left on device",
         {"white.h", "white.c"}},
        {"mkdir white.c;", "white.bmp", "white.bmp: cannot create white.c: Is a directory", {"white.h"}},
        {"", "-o pic.h pic.c", "pic.c: the output pic.c would replace the picture itself", {"pic.h"}},
        {"ln -s ../two/b.c one/a.c;",
         "one/a.bmp two/b.bmp",
         "two/b.bmp: the output two/b.c would replace the output of one/a.bmp",
         {"two/b.h"}},
        {"",
         "'q\"x.bmp'",
         "q\"x.bmp: the header's name q\"x.h holds a double quote or a control character, which the .c cannot "
         "#include; choose another with -o",
         {"q\"x.h", "q\"x.c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        const ProgramRun run =
            RunProgram(dir, options + row.arguments, "cd '" + dir.path().string() + "' && " + row.before);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "vandrel-convert: " + row.err + "\n");
        for (const std::string& name : row.absent) EXPECT_FALSE(IsRegularFile(name)) << name;
        // remove_all deletes a link itself and not its target, and clears the directory row's
        // white.c and the outputs of a.bmp, so each row starts from the same files.
        for (const char* name : {"white.c", "one/a.c", "one/a.h"}) fs::remove_all(dir.path() / name);
    }
}
