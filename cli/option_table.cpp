// The rows of the command line's options: names, value, help text and what each sets. The order here
// is the order of --help and the manual page.
#include "option_table.h"

#include <array>
#include <type_traits>

#include "decode_options.h"
#include "display_options.h"
#include "geometry_options.h"
#include "joined_text.h"

namespace {

using Reason = std::optional<std::string>;

// The layouts' names and help words are their rows in kPixelLayouts.
constexpr auto kLayouts = [] {
    // Built at compile time from kPixelLayouts, so --help shows each layout's own name and
    // meaning. The value is the layout as an int, which Choose casts back.
    std::array<OptionChoice, kPixelLayoutCount> choices{};
    for (std::size_t i = 0; i < kPixelLayoutCount; ++i)
        choices[i] = {kPixelLayouts[i].name, kPixelLayouts[i].meaning, static_cast<int>(kPixelLayouts[i].layout)};
    return choices;
}();
// Each choice is its word, its meaning in --help and the int that Choose stores into the row's
// field; here the ints are the enum values themselves.
constexpr std::array kCStyles{
    OptionChoice{"window", "the window's text: unsigned char bytes with the size prefix (the default)",
                 static_cast<int>(CStyle::Window)},
    OptionChoice{"stdint",
                 "a header for firmware: uint16_t words for rgb565 layouts, uint8_t bytes otherwise, "
                 "NAME_WIDTH and NAME_HEIGHT macros",
                 static_cast<int>(CStyle::Stdint)},
};
// --compress has no valueName, so ValuePlaceholder shows these words as rle|lz4.
constexpr std::array kCompressions{
    OptionChoice{"rle",
                 "the stream vandrel/decode.h decodes row by row: runs, steps from the pixel before, copies "
                 "from the row above and within the row",
                 static_cast<int>(Compression::Rle)},
    OptionChoice{"lz4",
                 "the raw colour stream, size prefix first, as a standard LZ4 frame, for firmware that "
                 "carries an LZ4 decoder",
                 static_cast<int>(Compression::Lz4)},
};
// The numbers are stored as they stand: "4" sets alphaBits to 4 and "256" sets paletteColours to
// 256. Their meanings are empty.
constexpr std::array kAlphaBits{OptionChoice{"1", "", 1}, OptionChoice{"4", "", 4}, OptionChoice{"8", "", 8}};
constexpr std::array kPaletteSizes{OptionChoice{"2", "", 2}, OptionChoice{"4", "", 4}, OptionChoice{"16", "", 16},
                                   OptionChoice{"256", "", 256}};
// --fit names its value HOW, so ValuePlaceholder shows HOW rather than these words; ValueNeeded
// still lists them: "a fit: contain, cover or stretch".
constexpr std::array kFits{
    OptionChoice{"contain", "the whole picture, centred on the --background (the default)",
                 static_cast<int>(Fit::Contain)},
    OptionChoice{"cover", "the display filled, the overflow cut equally from both sides", static_cast<int>(Fit::Cover)},
    OptionChoice{"stretch", "each side scaled on its own", static_cast<int>(Fit::Stretch)},
};
constexpr std::array kFilters{
    OptionChoice{"smooth", "area average when shrinking, linear when enlarging, in linear light (the default)",
                 static_cast<int>(ScaleFilter::Smooth)},
    OptionChoice{"nearest", "each pixel one of the picture's: whole-factor enlargements stay crisp",
                 static_cast<int>(ScaleFilter::Nearest)},
};
// Rows without a valueName, such as --rotate, show their words as the placeholder: --rotate
// 90|180|270.
constexpr std::array kRotations{OptionChoice{"90", "", static_cast<int>(Rotation::Clockwise90)},
                                OptionChoice{"180", "", static_cast<int>(Rotation::Clockwise180)},
                                OptionChoice{"270", "", static_cast<int>(Rotation::Clockwise270)}};
constexpr std::array kFlips{OptionChoice{"horizontal", "", static_cast<int>(Flip::Horizontal)},
                            OptionChoice{"vertical", "", static_cast<int>(Flip::Vertical)}};

// Where a row's setting lives.
ParsedArguments& Arguments(ParsedArguments& parsed) { return parsed; }
// Each accessor reaches one part of ParsedArguments and is passed as a template argument, so one
// setter template serves every part. Arguments gives the whole, for the help and version flags.
CommandLine& Line(ParsedArguments& parsed) { return parsed.line; }
ConversionSettings& Settings(ParsedArguments& parsed) { return parsed.line.settings; }
OutputOptions& Output(ParsedArguments& parsed) { return parsed.line.settings.output; }
DisplayGeometry& Geometry(ParsedArguments& parsed) { return parsed.line.settings.geometry; }
DecodeSettings& Decoding(ParsedArguments& parsed) { return parsed.line.settings.decoding; }

// The setter kinds, each a row's one line: a switch that sets a field to a value, a choice whose word
// is the field's value, a text kept as it is (the row's check has passed it), and a text that a parser
// reads into a part of the settings.
template <auto kPart, auto kField, auto kValue>
Reason SetTo(const OptionValue&, ParsedArguments& parsed) {
    // The value is ignored: SetTo<Output, &OutputOptions::sizePrefix, false> writes
    // parsed.line.settings.output.sizePrefix = false, whatever the argument.
    kPart(parsed).*kField = kValue;
    return std::nullopt;
}

template <auto kPart, auto kField>
Reason Choose(const OptionValue& value, ParsedArguments& parsed) {
    // The field's type comes from decltype, so the choice's int is cast to the enum or int the
    // field holds: "cover" stores static_cast<Fit>(static_cast<int>(Fit::Cover)).
    auto& field = kPart(parsed).*kField;
    field = static_cast<std::remove_reference_t<decltype(field)>>(value.choice);
    return std::nullopt;
}

template <auto kPart, auto kField>
Reason Keep(const OptionValue& value, ParsedArguments& parsed) {
    // For an optional<string> field such as outputPath or previewPath, the assignment makes the
    // optional hold the text.
    kPart(parsed).*kField = value.text;
    return std::nullopt;
}

template <auto kPart, auto kParse>
Reason ParseInto(const OptionValue& value, ParsedArguments& parsed) {
    // The parser's reason, or nothing, is returned as it stands, so ApplySize given "10" answers
    // with its own WxH message.
    return kParse(value.text, kPart(parsed));
}

// A preview is a BMP file written by the bitmap module, which writes to paths only.
std::string PreviewPathProblem(const std::string& path) {
    // Only the exact text "-" is refused; an empty path is left to the row's emptyRefused.
    return path == "-" ? "the preview must be written to a file, not to '-'" : std::string();
}

// The background, and that it was given: it has nothing to lie under when transparency is kept.
std::optional<std::string> ApplyGivenBackground(const std::string& text, ConversionSettings& settings) {
    // The flag is set before the colour is parsed, so it is true even when ApplyBackground refuses
    // the text.
    settings.backgroundGiven = true;
    return ApplyBackground(text, settings.decoding);
}

// Help texts that quote a limit, around the limit's own constant.
constexpr std::string_view kSizeHelp = "the picture's sides on the display, each 1 to ";
// These are namespace-scope constexpr string_views because kJoined takes references to them as
// template arguments and joins them at compile time with kDecimal's digits.
constexpr std::string_view kSizeHelpEnd = "; a side left out (320x, x240) follows the picture's aspect ratio";
constexpr std::string_view kMemoryHelp =
    "most memory a decoded picture, with a fitted one that --rotate 90 or 270 holds, may take, in MiB (default ";
constexpr std::string_view kMemoryHelpEnd = "); larger pictures are refused before decoding";

// Designated initialisers keep each row readable; a row names only what it has.
constexpr std::array kOptions{
    OptionRow{.longName = "header",
              .help = "write C array text (.h) instead of the raw colour stream (.bmc)",
              .set = SetTo<Output, &OutputOptions::format, OutputFormat::ArrayText>},
    OptionRow{.longName = "no-size",
              .help = "leave the height and width prefix out of the raw colour stream (not with --compress)",
              .set = SetTo<Output, &OutputOptions::sizePrefix, false>},
    OptionRow{.longName = "layout",
              .valueName = "NAME",
              .needs = "layout",
              .help = "the bytes of each pixel, for .bmc and .h alike:",
              .choices = kLayouts,
              .set = Choose<Output, &OutputOptions::layout>},
    OptionRow{.longName = "bgr",
              .help = "blue first: blue takes red's place in the layout",
              .set = SetTo<Output, &OutputOptions::blueFirst, true>},
    OptionRow{.longName = "name",
              .valueName = "IDENT",
              .needs = "a name for the array",
              .help = "call the array of the .h text IDENT (a C identifier), for one picture; without it the "
                      "array is pic, or with --c-style stdint named after the output file (logo.h: logo)",
              .check = ArrayNameProblem,
              .set = [](const OptionValue& value, ParsedArguments& p) -> Reason {
                  // Both lines are needed: the flag tells NameArray in convert_file.cpp to keep
                  // this name instead of naming a stdint header's array after its file.
                  p.line.settings.output.arrayName = value.text;
                  p.line.settings.arrayNamed = true;
                  return std::nullopt;
              }},
    OptionRow{.longName = "dither",
              .help = "spread each pixel's rounding error over its neighbours (Floyd-Steinberg), so that "
                      "gradients do not band",
              .set = SetTo<Output, &OutputOptions::dither, true>},
    OptionRow{.longName = "c-style",
              .valueName = "STYLE",
              .needs = "C style",
              .help = "the C text that --header writes:",
              .choices = kCStyles,
              .set = Choose<Output, &OutputOptions::cStyle>},
    OptionRow{.longName = "c-attribute",
              .valueName = "TEXT",
              .needs = "a text such as PROGMEM",
              .help = "put TEXT, such as PROGMEM or __attribute__((aligned(4))), into the array's declaration "
                      "(with --c-style stdint)",
              .check = CAttributeProblem,
              .set = Keep<Output, &OutputOptions::cAttribute>},
    OptionRow{.longName = "c-extern",
              .help = "declare the arrays extern in the .h and define them in a .c of the same name beside it, "
                      "so that a picture used from several files is stored once (with --c-style stdint)",
              .set = SetTo<Output, &OutputOptions::cExtern, true>},
    OptionRow{.longName = "compress",
              .needs = "compression",
              .help = "compress the pixels, for .bmc and .h alike (not with --no-size):",
              .choices = kCompressions,
              .set = Choose<Output, &OutputOptions::compression>},
    OptionRow{.longName = "alpha",
              .needs = "number of alpha bits",
              .help = "keep the picture's transparency as an alpha plane after the colours, 1, 4 or 8 bits a "
                      "pixel (1: drawn where alpha is 128 or more); not with --background",
              .choices = kAlphaBits,
              .set = Choose<Output, &OutputOptions::alphaBits>},
    OptionRow{.longName = "palette",
              .needs = "palette size",
              .help = "write a palette of that many colours in the layout, then each pixel's index in 1, 2, 4 or 8 "
                      "bits; --dither spreads what the palette cannot show",
              .choices = kPaletteSizes,
              .set = Choose<Output, &OutputOptions::paletteColours>},
    OptionRow{.longName = "size",
              .valueName = "WxH",
              .needs = "WxH, such as 320x240, 320x or x240",
              .help = kJoined<kSizeHelp, kDecimal<kLargestSide>, kSizeHelpEnd>,
              .set = ParseInto<Geometry, ApplySize>},
    OptionRow{.longName = "fit",
              .valueName = "HOW",
              .needs = "fit",
              .help = "how the picture meets both sides of --size:",
              .choices = kFits,
              .set = Choose<Geometry, &DisplayGeometry::fit>},
    OptionRow{.longName = "filter",
              .valueName = "FILTER",
              .needs = "filter",
              .help = "how --size scales:",
              .choices = kFilters,
              .set = Choose<Geometry, &DisplayGeometry::filter>},
    OptionRow{.longName = "rotate",
              .needs = "rotation",
              .help = "turn the stored pixels clockwise after --size, for a panel mounted turned",
              .choices = kRotations,
              .set = Choose<Geometry, &DisplayGeometry::rotation>},
    OptionRow{.longName = "flip",
              .needs = "flip",
              .help = "mirror the stored pixels after --rotate",
              .choices = kFlips,
              .set = Choose<Geometry, &DisplayGeometry::flip>},
    OptionRow{.longName = "ignore-orientation",
              .help = "take the picture as stored instead of turning it upright by its orientation tag (EXIF)",
              .set = SetTo<Decoding, &DecodeSettings::applyOrientation, false>},
    OptionRow{.longName = "output",
              .shortName = 'o',
              .valueName = "PATH",
              .needs = "a path",
              .help = "write the output to PATH instead (one picture only); '-' writes it to standard output",
              .emptyRefused = true,
              .set = Keep<Settings, &ConversionSettings::outputPath>},
    OptionRow{.longName = "preview",
              .valueName = "PATH",
              .needs = "a path",
              .help = "also write PATH, a 24-bit BMP of the picture with its colours reduced as the display "
                      "shows them (one picture only)",
              .emptyRefused = true,
              .check = PreviewPathProblem,
              .set = Keep<Settings, &ConversionSettings::previewPath>},
    OptionRow{.longName = "decode",
              .help = "read back one output of this program (.bmc, .h or either half of a --c-extern pair, "
                      "with the --layout, --bgr, --alpha, --palette, --rotate and --flip it was written with) into "
                      "the 24-bit BMP that -o names, as --preview shows it",
              .set = SetTo<Line, &CommandLine::action, CommandLineAction::ReadBack>},
    OptionRow{.longName = "background",
              .valueName = "RRGGBB",
              .needs = "a value",
              .help = "colour under transparent pixels and around a contained picture (without --alpha), six hex "
                      "digits (default 000000: black, an unlit display)",
              .set = ParseInto<Settings, ApplyGivenBackground>},
    OptionRow{.longName = "max-memory",
              .valueName = "MIB",
              .needs = "a value",
              .help = kJoined<kMemoryHelp, kDecimal<kDefaultMemoryLimitMiB>, kMemoryHelpEnd>,
              .set = ParseInto<Decoding, ApplyMemoryLimit>},
    OptionRow{.longName = "help",
              .shortName = 'h',
              .help = "show this help and exit",
              .set = SetTo<Arguments, &ParsedArguments::helpWanted, true>},
    OptionRow{.longName = "version",
              .help = "show the version and exit",
              .set = SetTo<Arguments, &ParsedArguments::versionWanted, true>},
};

}  // namespace

std::span<const OptionRow> OptionTable() { return kOptions; }

// Matches the whole argument, as "--output" or "-o"; "--output=x", "-ox" and "--" alone name no
// row, and nullptr answers for them. The first matching row in table order wins.
const OptionRow* OptionNamed(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        // The long form compares everything after "--", so a prefix such as "--out" matches
        // nothing.
        if (name.starts_with("--") && name.substr(2) == row.longName) return &row;
        // Rows whose shortName is 0 are passed over by the first test.
        if (row.shortName && name.size() == 2 && name[0] == '-' && name[1] == row.shortName) return &row;
    }
    return nullptr;
}

// Joins the words as prose. For --fit, i = 1 adds ", cover" and i = 2, the last, adds " or
// stretch", giving "contain, cover or stretch"; two words give "a or b".
std::string ChoiceList(const OptionRow& row) {
    std::string list;
    for (std::size_t i = 0; i < row.choices.size(); ++i) {
        if (i > 0) list += i + 1 == row.choices.size() ? " or " : ", ";
        list += row.choices[i].name;
    }
    return list;
}

// For a row with choices, needs is a noun that gets "a " and the list: "a rotation: 90, 180 or
// 270". Otherwise needs is used whole, as "a path".
std::string ValueNeeded(const OptionRow& row) {
    if (row.choices.empty()) return std::string(row.needs);
    return "a " + std::string(row.needs) + ": " + ChoiceList(row);
}

// A valueName wins; otherwise the choice words are joined by '|', so --flip shows
// horizontal|vertical.
std::string ValuePlaceholder(const OptionRow& row) {
    if (!row.valueName.empty()) return std::string(row.valueName);
    // A row with neither valueName nor choices gives empty text here; OptionNames asks only for
    // rows that TakesValue.
    std::string words;
    for (const OptionChoice& choice : row.choices) {
        if (!words.empty()) words += '|';
        words += choice.name;
    }
    return words;
}
