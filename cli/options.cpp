// Command-line parsing from the option table: "--opt VALUE", "--opt=VALUE", "-o PATH", "-oPATH",
// "--" ends the options and a lone "-" is a name.
#include "cli/options.h"

#include <algorithm>
#include <string_view>

#include "option_table.h"

namespace {

// Every parse failure returns through here, so the inputs and settings gathered so far are dropped
// and only the reason travels back.
CommandLine UsageError(std::string reason) {
    CommandLine line;
    line.action = CommandLineAction::UsageError;
    line.usageError = std::move(reason);
    return line;
}

// An argument that starts with '-': its row, the name as spelled and a value given within it.
struct OptionUse {
    // Left null when the argument names no option, which the caller reports as an unknown option.
    const OptionRow* row = nullptr;
    std::string spelling;
    std::optional<std::string> attached;
};

// The whole argument is tried as a name first ("--layout", "-o"). Otherwise "--name=value" splits
// at the first '=' ("--layout=a=b" gives "--layout" and "a=b"), and a short option takes the rest
// as its value ("-oout.bmc" gives "-o" and "out.bmc"). An attached value is accepted only by a row
// that takes one, so "--help=x" or a switch followed by more letters yields an empty use, an
// unknown option.
OptionUse ReadOptionArgument(const std::string& argument) {
    if (const OptionRow* row = OptionNamed(argument)) return {row, argument, std::nullopt};
    const auto equals = argument.find('=');
    if (argument.starts_with("--") && equals != std::string::npos) {
        const OptionRow* row = OptionNamed(std::string_view(argument).substr(0, equals));
        if (row && row->TakesValue()) return {row, argument.substr(0, equals), argument.substr(equals + 1)};
    } else if (!argument.starts_with("--")) {
        const OptionRow* row = OptionNamed(std::string_view(argument).substr(0, 2));
        if (row && row->TakesValue()) return {row, argument.substr(0, 2), argument.substr(2)};
    }
    return {};
}

// Checks the value against the row's words and hands it to the row's setter.
std::optional<std::string> ApplyOption(const OptionUse& use, const std::string& value, ParsedArguments& parsed) {
    const OptionRow& row = *use.row;
    // "--output=" and "-o ''" are told the same words as an option with no value after it.
    if (row.emptyRefused && value.empty()) return "option '" + use.spelling + "' needs " + ValueNeeded(row);
    int choice = 0;
    // The text must equal one of the row's words exactly; for a row without choices `choice` stays
    // 0 and the setter ignores it.
    if (!row.choices.empty()) {
        const auto chosen = std::find_if(row.choices.begin(), row.choices.end(),
                                         [&](const OptionChoice& c) { return c.name == value; });
        if (chosen == row.choices.end())
            return "unknown " + std::string(row.needs) + " '" + value + "'; choose " + ChoiceList(row);
        choice = chosen->value;
    }
    // Runs after the word is matched, so a choice option can be checked as well; a non-empty
    // answer refuses the value before the setter sees it.
    if (row.check)
        if (std::string problem = row.check(value); !problem.empty()) return problem;
    return row.set(OptionValue{value, choice}, parsed);
}

// --alpha and --palette: outputs of more than one plane.
std::optional<std::string> PlanesProblem(const ConversionSettings& settings) {
    const OutputOptions& output = settings.output;
    // The name is picked before knowing there are planes: --alpha whenever alpha bits are set,
    // otherwise --palette is blamed.
    const char* option = output.alphaBits != 0 ? "--alpha" : "--palette";
    if (!output.HasPlanes()) return std::nullopt;
    // The window style holds one array only, and planes need more than one.
    if (output.format == OutputFormat::ArrayText && output.cStyle == CStyle::Window)
        return std::string(option) +
               " writes more than one array, which the window's C text cannot hold: add --c-style stdint";
    if (output.alphaBits != 0 && settings.backgroundGiven)
        return "--background does not go with --alpha, which keeps transparency instead of laying it over a colour";
    return std::nullopt;
}

// Options that only make sense together, and the counts of pictures and outputs.
std::optional<std::string> CombinationProblem(const CommandLine& line) {
    const ConversionSettings& settings = line.settings;
    const std::size_t count = line.inputs.size();
    // Decoding has its own rules and returns before the conversion checks below, so those never
    // apply to it.
    if (line.action == CommandLineAction::ReadBack) {
        if (count != 1) return "--decode reads one output, but " + std::to_string(count) + " were given";
        if (!settings.outputPath) return "--decode needs -o PICTURE.bmp, the BMP file to write";
        if (*settings.outputPath == "-") return "--decode writes a BMP file, not to '-'";
        if (settings.previewPath) return "--preview does not go with --decode, whose output is the picture";
        if (settings.output.alphaBits != 0 && settings.backgroundGiven)
            return "--background does not go with --alpha, which shows transparency on a checkerboard";
        return std::nullopt;
    }
    // -o, --preview and --name each name a single thing, so with several pictures they would be
    // reused for each.
    if (count == 0) return "no picture given";
    if (count > 1 && settings.outputPath)
        return "-o names one output, but " + std::to_string(count) + " pictures were given";
    if (count > 1 && settings.previewPath)
        return "--preview names one preview, but " + std::to_string(count) + " pictures were given";
    if (count > 1 && settings.arrayNamed)
        return "--name names one array, but " + std::to_string(count) + " pictures were given";
    if (settings.output.compression != Compression::None && !settings.output.sizePrefix)
        return "--no-size does not go with --compress, whose header carries the sides";
    // The window style is the default, so any other style means --c-style was given and only array
    // text uses it.
    if (settings.output.cStyle != CStyle::Window && settings.output.format != OutputFormat::ArrayText)
        return "--c-style shapes the C array text: add --header";
    if (!settings.output.cAttribute.empty() && settings.output.cStyle != CStyle::Stdint)
        return "--c-attribute goes into the stdint header: add --c-style stdint";
    if (settings.output.cExtern && settings.output.cStyle != CStyle::Stdint)
        return "--c-extern splits the stdint header: add --header --c-style stdint";
    // An -o of "-" means standard output, which cannot hold both files; with no -o the comparison
    // is false.
    if (settings.output.cExtern && settings.outputPath == "-")
        return "--c-extern writes two files, the .h and the .c, not to '-'";
    // Plane checks come last, after every other combination has passed.
    return PlanesProblem(settings);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An argument shorter than two characters or not starting with '-' is a picture, so a lone
        // "-" or an empty argument is a name; after "--" every argument is.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.line.inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionUse use = ReadOptionArgument(argument);
        if (!use.row) return UsageError("unknown option '" + argument + "'");
        std::optional<std::string> value = use.attached;
        // The next argument is taken whatever it is: "-o --help" makes "--help" the path.
        if (use.row->TakesValue() && !value) {
            if (i + 1 == arguments.size())
                return UsageError("option '" + use.spelling + "' needs " + ValueNeeded(*use.row));
            value = arguments[++i];
        }
        // A switch receives empty text; the first refused value ends parsing.
        if (auto reason = ApplyOption(use, value.value_or(std::string()), parsed)) return UsageError(*reason);
    }

    // Help or version, once seen anywhere, wins over every combination problem; help wins when
    // both are given.
    if (parsed.helpWanted || parsed.versionWanted) {
        parsed.line.action = parsed.helpWanted ? CommandLineAction::ShowHelp : CommandLineAction::ShowVersion;
        return parsed.line;
    }
    // Checked only after all arguments, so option order does not matter.
    if (auto reason = CombinationProblem(parsed.line)) return UsageError(*reason);
    // An alpha plane needs the picture's transparency as it is, not laid over the background.
    parsed.line.settings.decoding.keepAlpha = parsed.line.settings.output.alphaBits != 0;
    return parsed.line;
}

std::string VersionText() { return std::string(kProgramName) + " " VANDREL_VERSION "\n"; }
