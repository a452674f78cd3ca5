// One picture from the command line: the request for the shared conversion path, and its outcome.
#include "convert_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "convert/conversion.h"
#include "display_options.h"
#include "outcome_text.h"
#include "output_files/output_name.h"
#include "platform/system_decoder.h"
#include "readers/qt_picture_loader.h"

namespace {

ConversionRequest RequestFor(const std::string& inputPath, const ConversionSettings& settings,
                             std::FILE* standardOutput) {
    ConversionRequest request;
    request.picturePath = inputPath;
    request.output = settings.output;
    request.previewPath = settings.previewPath;
    request.geometry = settings.geometry;
    request.background = settings.decoding.background;
    request.memoryLimit = MemoryLimitBytes(settings.decoding);
    // Any depth the module reads, and whatever Qt decodes when the module refuses the file.
    request.only24BitPictures = false;
    if (!settings.outputPath) {
        request.placement = OutputPlacement::BesidePicture;
    } else if (*settings.outputPath == "-") {
        request.placement = OutputPlacement::StandardOutput;
        request.standardOutput = standardOutput;
    } else {
        request.placement = OutputPlacement::GivenPath;
        request.outputPath = *settings.outputPath;
    }
    return request;
}

const char* KindWord(WrittenKind kind) { return kind == WrittenKind::Preview ? "preview" : "output"; }

// The cause when the output or preview would replace what an earlier picture of the batch wrote.
std::optional<std::string> EarlierFileClash(const std::string& outputPath, const ConversionRequest& request,
                                            const WrittenOutputs& written) {
    const std::pair<WrittenKind, std::string> planned[] = {
        {WrittenKind::Output, outputPath},
        {WrittenKind::Output, request.output.cExtern ? DefinitionsPathFor(outputPath) : std::string()},
        {WrittenKind::Preview, request.previewPath.value_or("")},
    };
    for (const auto& [kind, path] : planned) {
        if (const auto earlier = written.Find(path))
            return std::string("the ") + KindWord(kind) + " " + path + " would replace the " + KindWord(earlier->kind) +
                   " of " + earlier->picture;
    }
    return std::nullopt;
}

// A stdint header's array, named after its file unless --name named it; the window's style keeps
// its one name.
void NameArray(const std::string& inputPath, const std::string& outputPath, const ConversionSettings& settings,
               ConversionRequest& request) {
    if (settings.output.format != OutputFormat::ArrayText || settings.output.cStyle != CStyle::Stdint ||
        settings.arrayNamed)
        return;
    // Standard output has no file name: the one the picture's output would have.
    const std::string file = request.placement == OutputPlacement::StandardOutput
                                 ? FormOutputName(inputPath, OutputExtension(settings.output.format))
                                 : std::string(BareFileName(outputPath));
    request.output.arrayName = ArrayNameOfFile(file);
}

// The cause when the header's array would share its name or include guard with an earlier one.
std::optional<std::string> EarlierArrayClash(const ConversionRequest& request, const WrittenOutputs& written) {
    if (request.output.format != OutputFormat::ArrayText || request.output.cStyle != CStyle::Stdint)
        return std::nullopt;
    const auto earlier = written.FindArray(request.output.arrayName);
    if (!earlier) return std::nullopt;
    return "its array " + request.output.arrayName + " would clash with the array " + earlier->name + " of " +
           earlier->picture + "; convert it in a call of its own, with --name";
}

// The .c that --c-extern writes includes its header by name, between double quotes.
std::optional<std::string> IncludeNameProblem(const std::string& outputPath, const ConversionRequest& request) {
    if (!request.output.cExtern) return std::nullopt;
    const std::string_view name = BareFileName(outputPath);
    if (std::none_of(name.begin(), name.end(), [](char c) { return c == '"' || (c >= 0 && c < ' '); }))
        return std::nullopt;
    return "the header's name " + std::string(name) +
           " holds a double quote or a control character, which the .c cannot #include; choose another with -o";
}

}  // namespace

std::optional<std::string> ConvertFile(const std::string& inputPath, const ConversionSettings& settings,
                                       std::FILE* standardOutput, WrittenOutputs& written) {
    ConversionRequest request = RequestFor(inputPath, settings, standardOutput);
    const QtPictureLoader loader(settings.decoding, DecodeWithSystem);
    request.loader = &loader;
    const std::string outputPath = OutputPathFor(request);
    if (const auto clash = EarlierFileClash(outputPath, request, written)) return inputPath + ": " + *clash;
    NameArray(inputPath, outputPath, settings, request);
    if (const auto clash = EarlierArrayClash(request, written)) return inputPath + ": " + *clash;
    if (const auto problem = IncludeNameProblem(outputPath, request)) return inputPath + ": " + *problem;
    const ConversionOutcome outcome = ConvertPicture(request);
    if (outcome.result != ConversionResult::Converted) return inputPath + ": " + OutcomeCause(outcome);
    written.Add(outputPath, {WrittenKind::Output, inputPath});
    if (request.output.cExtern) written.Add(DefinitionsPathFor(outputPath), {WrittenKind::Output, inputPath});
    if (request.output.cStyle == CStyle::Stdint) written.AddArray({request.output.arrayName, inputPath});
    if (request.previewPath) written.Add(*request.previewPath, {WrittenKind::Preview, inputPath});
    return std::nullopt;
}
