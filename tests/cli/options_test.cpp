// Command-line parsing: option spellings, what ends in a usage error, and what help and version win over.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "cli/options.h"

namespace {
// Takes the arguments by value so each test can pass a brace list of strings straight in. The list
// holds no program name: its first element is read as an option or a picture, as the defaults test
// shows with "a.bmp".
CommandLine Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }
}  // namespace

// With no options the line converts to the raw colour stream with a size prefix, leaves both paths
// unset, and keeps the pictures in the order given.
TEST(CliOptions, defaults_are_the_raw_stream_with_size_beside_the_picture) {
    const CommandLine line = Parse({"a.bmp", "b.bmp"});
    EXPECT_EQ(line.action, CommandLineAction::Convert);
    EXPECT_EQ(line.settings.output.format, OutputFormat::RawColourStream);
    EXPECT_TRUE(line.settings.output.sizePrefix);
    // An unset output path is what makes the program name each output after its picture. The
    // program test checks that those outputs land beside the pictures.
    EXPECT_FALSE(line.settings.outputPath);
    EXPECT_FALSE(line.settings.previewPath);
    EXPECT_EQ(line.inputs, (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

// Switches are still read as options after a picture, and --no-size and --header each set their
// own field without touching the other.
TEST(CliOptions, format_and_prefix_switches_anywhere_on_the_line) {
    const CommandLine line = Parse({"a.bmp", "--no-size", "--header"});
    EXPECT_EQ(line.settings.output.format, OutputFormat::ArrayText);
    EXPECT_FALSE(line.settings.output.sizePrefix);
    EXPECT_EQ(line.inputs, (std::vector<std::string>{"a.bmp"}));
}

// Four spellings: a separate argument, the value glued to -o, and the long name followed by a
// separate argument or by '='. In every case the path must be taken up as the value, leaving only
// a.bmp as a picture.
TEST(CliOptions, every_spelling_of_a_path_option) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"-o", "out.bmc", "a.bmp"},
                                                                       {"-oout.bmc", "a.bmp"},
                                                                       {"--output", "out.bmc", "a.bmp"},
                                                                       {"--output=out.bmc", "a.bmp"}}) {
        const CommandLine line = Parse(arguments);
        // An ASSERT here, so that a spelling which fails to parse stops before its fields are
        // compared; arguments[0] labels which spelling it was.
        ASSERT_EQ(line.action, CommandLineAction::Convert) << arguments[0];
        EXPECT_EQ(line.settings.outputPath, "out.bmc") << arguments[0];
        EXPECT_EQ(line.inputs, (std::vector<std::string>{"a.bmp"})) << arguments[0];
    }
    // --preview takes the same two long spellings as --output.
    EXPECT_EQ(Parse({"--preview=p.bmp", "a.bmp"}).settings.previewPath, "p.bmp");
    EXPECT_EQ(Parse({"--preview", "p.bmp", "a.bmp"}).settings.previewPath, "p.bmp");
    // "-" is standard output for -o, and a plain name where a picture is expected.
    EXPECT_EQ(Parse({"-o", "-", "a.bmp"}).settings.outputPath, "-");
    // A lone "-" where a picture is expected is kept as an input name, not read as an option.
    EXPECT_EQ(Parse({"-"}).inputs, (std::vector<std::string>{"-"}));
}

// By default the background is black and the memory limit is 1024 MiB. Hex digits are read in
// either case: FF, 80 and a0 give 255, 128 and 160. The limit accepts its upper bound, 1048576,
// exactly.
TEST(CliOptions, background_and_memory_limit_for_decoded_pictures) {
    EXPECT_EQ(Parse({"a.bmp"}).settings.decoding.background, (RgbColour{0, 0, 0}));
    EXPECT_EQ(Parse({"a.bmp"}).settings.decoding.memoryLimitMiB, 1024u);
    const CommandLine line = Parse({"--background", "FF80a0", "--max-memory=1048576", "a.bmp"});
    EXPECT_EQ(line.action, CommandLineAction::Convert);
    EXPECT_EQ(line.settings.decoding.background, (RgbColour{255, 128, 160}));
    EXPECT_EQ(line.settings.decoding.memoryLimitMiB, 1048576u);
}

// After "--", words that look like options are pictures, so the format keeps its default and "-o"
// asks for no path.
TEST(CliOptions, double_dash_ends_the_options) {
    const CommandLine line = Parse({"--", "--header", "-o"});
    EXPECT_EQ(line.action, CommandLineAction::Convert);
    EXPECT_EQ(line.settings.output.format, OutputFormat::RawColourStream);
    EXPECT_EQ(line.inputs, (std::vector<std::string>{"--header", "-o"}));
}

// Each case must end in a usage error with this exact message. Among them: a switch given a value
// is an unknown option. An empty value after '=' counts as a missing path and is named without the
// '='. The colour needs exactly six hex digits with no '#'. The memory limit runs 1 to 1048576 and
// takes no unit. --alpha and --palette with --header need --c-style stdint, and --background is
// refused beside --alpha.
TEST(CliOptions, usage_errors_say_what_is_wrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--bogus", "a.bmp"}, "unknown option '--bogus'"},
        {{"-x", "a.bmp"}, "unknown option '-x'"},
        {{"--header=yes", "a.bmp"}, "unknown option '--header=yes'"},
        {{"a.bmp", "-o"}, "option '-o' needs a path"},
        {{"a.bmp", "--preview"}, "option '--preview' needs a path"},
        {{"--output=", "a.bmp"}, "option '--output' needs a path"},
        {{"--header"}, "no picture given"},
        {{"-o", "x.bmc", "a.bmp", "b.bmp"}, "-o names one output, but 2 pictures were given"},
        {{"--preview", "p.bmp", "a.bmp", "b.bmp"}, "--preview names one preview, but 2 pictures were given"},
        {{"--preview", "-", "a.bmp"}, "the preview must be written to a file, not to '-'"},
        {{"a.bmp", "--background"}, "option '--background' needs a value"},
        {{"--background=fff", "a.bmp"},
         "option '--background' needs six hex digits RRGGBB, such as ffffff for white, not 'fff'"},
        {{"--background", "#ffffff", "a.bmp"},
         "option '--background' needs six hex digits RRGGBB, such as ffffff for white, not '#ffffff'"},
        {{"--max-memory", "0", "a.bmp"},
         "option '--max-memory' needs a whole number of MiB from 1 to 1048576, not '0'"},
        {{"--max-memory=1048577", "a.bmp"},
         "option '--max-memory' needs a whole number of MiB from 1 to 1048576, not '1048577'"},
        {{"--max-memory", "12k", "a.bmp"},
         "option '--max-memory' needs a whole number of MiB from 1 to 1048576, not '12k'"},
        {{"--alpha", "2", "a.bmp"}, "unknown number of alpha bits '2'; choose 1, 4 or 8"},
        {{"a.bmp", "--alpha"}, "option '--alpha' needs a number of alpha bits: 1, 4 or 8"},
        {{"--palette=3", "a.bmp"}, "unknown palette size '3'; choose 2, 4, 16 or 256"},
        {{"--alpha", "1", "--header", "a.bmp"},
         "--alpha writes more than one array, which the window's C text cannot hold: add --c-style stdint"},
        {{"--palette", "16", "--header", "--c-style", "window", "a.bmp"},
         "--palette writes more than one array, which the window's C text cannot hold: add --c-style stdint"},
        {{"--alpha", "8", "--background", "ffffff", "a.bmp"},
         "--background does not go with --alpha, which keeps transparency instead of laying it over a colour"},
    };
    // The reason labels the action check, so a case that parses without error still names itself
    // in the failure.
    for (const auto& [arguments, reason] : cases) {
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.action, CommandLineAction::UsageError) << reason;
        EXPECT_EQ(line.usageError, reason);
    }
}

// The bit count and the palette size are stored as numbers. keepAlpha is set by --alpha; --palette
// alone leaves it false, so transparency is then laid over the background.
TEST(CliOptions, alpha_keeps_transparency_and_palette_sizes) {
    const CommandLine line = Parse({"--alpha", "4", "--palette=256", "a.png"});
    EXPECT_EQ(line.settings.output.alphaBits, 4u);
    EXPECT_EQ(line.settings.output.paletteColours, 256u);
    EXPECT_TRUE(line.settings.decoding.keepAlpha);
    EXPECT_FALSE(Parse({"--palette", "2", "a.png"}).settings.decoding.keepAlpha);
}

// Help and version need no picture. -h wins even after pictures and a path option that would
// otherwise be a usage error, since two pictures are given with -o.
TEST(CliOptions, help_and_version_need_no_picture) {
    EXPECT_EQ(Parse({"--help"}).action, CommandLineAction::ShowHelp);
    EXPECT_EQ(Parse({"a.bmp", "b.bmp", "-o", "x", "-h"}).action, CommandLineAction::ShowHelp);
    EXPECT_EQ(Parse({"--version"}).action, CommandLineAction::ShowVersion);
}

// Mixes separate and '=' spellings, and two switches that take no value.
TEST(CliOptions, display_options_in_every_spelling) {
    const CommandLine line = Parse({"--layout", "rgb565-le", "--bgr", "--dither", "--name=logo_2", "a.bmp"});
    ASSERT_EQ(line.action, CommandLineAction::Convert) << line.usageError;
    EXPECT_EQ(line.settings.output.layout, PixelLayout::Rgb565Le);
    EXPECT_TRUE(line.settings.output.blueFirst);
    EXPECT_TRUE(line.settings.output.dither);
    EXPECT_EQ(line.settings.output.arrayName, "logo_2");
    // Walks the whole layout table, so every layout name in it must parse back to its own enum
    // value.
    for (const LayoutDescription& row : kPixelLayouts)
        EXPECT_EQ(Parse({"--layout=" + std::string(row.name), "a.bmp"}).settings.output.layout, row.layout);
    // Without the options: the window's layout, red first, undithered, "pic".
    const OutputOptions plain = Parse({"a.bmp"}).settings.output;
    // Rgb666 is the default layout, the one the comment calls the window's layout.
    EXPECT_EQ(plain.layout, PixelLayout::Rgb666);
    EXPECT_FALSE(plain.blueFirst || plain.dither);
    EXPECT_EQ(plain.arrayName, "pic");
}

// Accepted names include a leading underscore, digits after the first character, and words that
// only contain a keyword ("int8") or differ from one in case ("Bool").
TEST(CliOptions, array_names_must_be_c_identifiers) {
    for (const std::string name : {"_", "a", "Logo", "_pic9", "int8", "Bool"})
        EXPECT_EQ(Parse({"--name", name, "a.bmp"}).settings.output.arrayName, name) << name;
    // Shared tails of the expected messages. Only '-' is named in its message; any other
    // character, such as a space or the two bytes of an accented letter, is reported as "a
    // character".
    const std::string digits = "; a C identifier starts with a letter or '_'";
    const std::string letters =
        " that a C identifier cannot hold; use only the letters A-Z and a-z, the digits 0-9 and '_'";
    // Refusals come in four kinds: empty, leading digit, a character outside letters, digits and
    // '_', and a C keyword. "_Bool" is refused while "Bool" above is accepted.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"", "the array name is empty; give a C identifier such as 'logo'"},
        {"3d", "the array name '3d' starts with a digit" + digits},
        {"my-logo", "the array name 'my-logo' holds '-'" + letters},
        {"a b", "the array name 'a b' holds a character" + letters},
        {"caf\xc3\xa9", "the array name 'caf\xc3\xa9' holds a character" + letters},
        {"int", "the array name 'int' is a C keyword; choose another name"},
        {"_Bool", "the array name '_Bool' is a C keyword; choose another name"},
    };
    // Each name is passed with the '=' spelling, so the empty name tests "--name=" with nothing
    // after it.
    for (const auto& [name, reason] : refused) {
        const CommandLine line = Parse({"--name=" + name, "a.bmp"});
        EXPECT_EQ(line.action, CommandLineAction::UsageError) << name;
        EXPECT_EQ(line.usageError, reason);
    }
    // --name as the last argument has no value to take.
    EXPECT_EQ(Parse({"a.bmp", "--name"}).usageError, "option '--name' needs a name for the array");
    // Builds the list from the table, so the message stays right whatever rows the table holds.
    // With three rows A, B and C, i = 0 adds "A", i = 1 adds ", B" and i = 2, the last, adds " or
    // C".
    std::string layouts;  // "rgb666, rgb666-high, ... or rgb565-le"
    for (std::size_t i = 0; i < kPixelLayoutCount; ++i)
        layouts += (i == 0 ? "" : i + 1 == kPixelLayoutCount ? " or " : ", ") + std::string(kPixelLayouts[i].name);
    // An unknown layout and a missing one both list every layout, in table order.
    EXPECT_EQ(Parse({"--layout", "rgb555", "a.bmp"}).usageError, "unknown layout 'rgb555'; choose " + layouts);
    EXPECT_EQ(Parse({"a.bmp", "--layout"}).usageError, "option '--layout' needs a layout: " + layouts);
}

// Every fitting, turning and C-text option at once. --header and --c-style stdint are present
// because the error cases below refuse --c-style without --header and --c-attribute without
// stdint.
TEST(CliOptions, fitting_turning_and_firmware_options_set_their_fields) {
    const CommandLine line = Parse({"--size", "320x240", "--fit=cover", "--filter", "nearest", "--rotate", "270",
                                    "--flip=vertical", "--ignore-orientation", "--header", "--c-style", "stdint",
                                    "--c-attribute", "PROGMEM", "--compress=rle", "a.bmp"});
    ASSERT_EQ(line.action, CommandLineAction::Convert) << line.usageError;
    const DisplayGeometry& geometry = line.settings.geometry;
    EXPECT_EQ(geometry.width, 320u);
    EXPECT_EQ(geometry.height, 240u);
    EXPECT_EQ(geometry.fit, Fit::Cover);
    EXPECT_EQ(geometry.filter, ScaleFilter::Nearest);
    // A rotation of 270 maps to Clockwise270, and --ignore-orientation clears applyOrientation.
    EXPECT_EQ(geometry.rotation, Rotation::Clockwise270);
    EXPECT_EQ(geometry.flip, Flip::Vertical);
    EXPECT_FALSE(line.settings.decoding.applyOrientation);
    EXPECT_EQ(line.settings.output.cStyle, CStyle::Stdint);
    EXPECT_EQ(line.settings.output.cAttribute, "PROGMEM");
    EXPECT_EQ(line.settings.output.compression, Compression::Rle);
    // A side left out follows the other; the largest side is 65535.
    const std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> sizes{
        {"320x", 320, 0}, {"x240", 0, 240}, {"65535x1", 65535, 1}};
    for (const auto& [size, width, height] : sizes) {
        const DisplayGeometry parsed = Parse({"--size=" + size, "a.bmp"}).settings.geometry;
        EXPECT_EQ(parsed.width, width) << size;
        EXPECT_EQ(parsed.height, height) << size;
    }
    // Attributes with nested parentheses, and a quoted string holding a dot, must pass unchanged
    // through the bracket and quote checks tested further down.
    for (const std::string attribute : {"__attribute__((aligned(4)))", "__attribute__((section(\".extflash\")))"})
        EXPECT_EQ(
            Parse({"--header", "--c-style=stdint", "--c-attribute", attribute, "a.bmp"}).settings.output.cAttribute,
            attribute);
}

// --decode is a switch: the file after it is an input, not its value, and -o names the BMP to
// write.
TEST(CliOptions, decode_reads_one_output_into_the_picture_named_by_o) {
    const CommandLine line = Parse({"--decode", "logo.bmc", "-o", "seen.bmp"});
    EXPECT_EQ(line.action, CommandLineAction::ReadBack);
    EXPECT_EQ(line.inputs, (std::vector<std::string>{"logo.bmc"}));
    EXPECT_EQ(line.settings.outputPath, "seen.bmp");
}

// Most cases give no picture, yet the message is about the value; a bad value is reported ahead of
// "no picture given".
TEST(CliOptions, wrong_values_and_combinations_of_the_new_options) {
    // Each size message is this prefix, the refused text and a closing quote. The cases cover a
    // zero side, a side over 65535, no 'x', both sides left out, and a sign.
    const std::string size =
        "option '--size' needs WxH, each side from 1 to 65535 and at most one left out "
        "(320x240, 320x, x240), not '";
    // The attribute checks refuse whatever could end the declaration or break out of it: ';',
    // braces, '=', a top-level ',', comment marks, control or non-ASCII bytes, and unbalanced
    // brackets or quotes.
    const std::string accepted = "; give one such as PROGMEM or __attribute__((aligned(4)))";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--size", "0x10"}, size + "0x10'"},
        {{"--size", "70000x10"}, size + "70000x10'"},
        {{"--size", "10"}, size + "10'"},
        {{"--size", "x"}, size + "x'"},
        {{"--size", "-5x10"}, size + "-5x10'"},
        {{"--size"}, "option '--size' needs WxH, such as 320x240, 320x or x240"},
        {{"--rotate", "45"}, "unknown rotation '45'; choose 90, 180 or 270"},
        {{"--fit", "fill"}, "unknown fit 'fill'; choose contain, cover or stretch"},
        {{"--filter=cubic"}, "unknown filter 'cubic'; choose smooth or nearest"},
        {{"--flip", "both"}, "unknown flip 'both'; choose horizontal or vertical"},
        {{"--c-style", "arduino"}, "unknown C style 'arduino'; choose window or stdint"},
        {{"--compress", "zstd"}, "unknown compression 'zstd'; choose rle or lz4"},
        {{"--flip"}, "option '--flip' needs a flip: horizontal or vertical"},
        {{"--c-attribute="}, "the attribute is empty" + accepted},
        {{"--c-attribute", "PROGMEM;"}, "the attribute 'PROGMEM;' holds ';', which ends the declaration" + accepted},
        {{"--c-attribute", "a{"}, "the attribute 'a{' holds a brace, which opens or closes the initialiser" + accepted},
        {{"--c-attribute", "a=b"}, "the attribute 'a=b' holds '=', which starts the initialiser" + accepted},
        {{"--c-attribute", "a, b"},
         "the attribute 'a, b' holds a ',' outside brackets, which declares another name" + accepted},
        {{"--c-attribute", "/* x"}, "the attribute '/* x' holds the comment mark '/*'" + accepted},
        {{"--c-attribute", "x */"}, "the attribute 'x */' holds the comment mark '*/'" + accepted},
        {{"--c-attribute", "x // y"}, "the attribute 'x // y' holds the comment mark '//'" + accepted},
        {{"--c-attribute", "a\nb"},
         "the attribute 'a\nb' holds a line break, another control character or a byte outside ASCII" + accepted},
        {{"--c-attribute", "__attribute__((aligned(4))"},
         "the attribute '__attribute__((aligned(4))' holds an unclosed bracket" + accepted},
        {{"--c-attribute", "f(a))"}, "the attribute 'f(a))' holds an unmatched ')'" + accepted},
        {{"--c-attribute", "section(\".x)"}, "the attribute 'section(\".x)' holds an unclosed quote" + accepted},
        {{"--compress", "rle", "--no-size", "a.bmp"},
         "--no-size does not go with --compress, whose header carries the sides"},
        {{"--no-size", "--compress", "lz4", "a.bmp"},
         "--no-size does not go with --compress, whose header carries the sides"},
        {{"--c-style", "stdint", "a.bmp"}, "--c-style shapes the C array text: add --header"},
        {{"--header", "--c-attribute", "PROGMEM", "a.bmp"},
         "--c-attribute goes into the stdint header: add --c-style stdint"},
        {{"--decode", "a.bmc"}, "--decode needs -o PICTURE.bmp, the BMP file to write"},
        {{"--decode", "-o", "x.bmp", "a.bmc", "b.bmc"}, "--decode reads one output, but 2 were given"},
        {{"--decode", "-o", "x.bmp"}, "--decode reads one output, but 0 were given"},
        {{"--decode", "-o-", "a.bmc"}, "--decode writes a BMP file, not to '-'"},
    };
    // Same check as the usage-error table above: action and exact message.
    for (const auto& [arguments, reason] : cases) {
        const CommandLine line = Parse(arguments);
        EXPECT_EQ(line.action, CommandLineAction::UsageError) << reason;
        EXPECT_EQ(line.usageError, reason);
    }
}

// The README shows the option list of --help; both come from the option table only if they agree.
TEST(CliOptions, readme_lists_the_options_as_help_does) {
    // VANDREL_README holds the README's path. An ASSERT, so a missing file stops the test before
    // find runs on empty text.
    std::ifstream file(VANDREL_README);
    ASSERT_TRUE(file) << VANDREL_README;
    const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The compared text starts after the usage line and its blank line, and runs to the next
    // closing fence.
    const std::string start = "```\nvandrel-convert [OPTION]... PICTURE...\n\n";
    const auto begin = readme.find(start);
    ASSERT_NE(begin, std::string::npos) << "the README has no block starting with the usage line";
    const auto end = readme.find("```\n", begin + start.size());
    // OptionListText is what --help prints as its option list, so any option added to one must
    // appear in the other.
    EXPECT_EQ(readme.substr(begin + start.size(), end - begin - start.size()), OptionListText());
}
