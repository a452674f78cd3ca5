// The stdint header is written as usual into a temporary file and then split line by line: its arrays'
// elements go to the definitions, everything else stays in the header, and each array leaves a sized
// extern declaration there. Every writer of stdint text thus gets the split, however many arrays it
// writes.
#include "writers/extern_arrays.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kArrayStart = "static const ";
constexpr std::string_view kArrayOpen = " = {";
constexpr std::string_view kArrayEnd = "};";

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The next line without its line break into `line`; false at the end (or a read failure).
bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    char piece[4096];
    while (std::fgets(piece, sizeof piece, in)) {
        line += piece;
        if (line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    return !line.empty();
}

bool Put(std::FILE* out, std::string_view text) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); }

// "static const TYPE NAME[] ATTRIBUTE = {": TYPE NAME (the declaration's words) and what follows "[]".
struct ArrayHead {
    std::string typeAndName;
    std::string rest;
};

bool ReadArrayHead(const std::string& line, ArrayHead& head) {
    if (!line.starts_with(kArrayStart) || !line.ends_with(kArrayOpen)) return false;
    // Neither the type nor the name (a C identifier) holds a bracket; an attribute after them may.
    const std::size_t brackets = line.find("[]", kArrayStart.size());
    if (brackets == std::string::npos) return false;
    head.typeAndName = line.substr(kArrayStart.size(), brackets - kArrayStart.size());
    head.rest = line.substr(brackets + 2);
    return true;
}

// Element lines hold elements each followed by a comma; the single 0 of an empty array has none.
std::size_t ElementsOf(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
}

ExternArraysResult Failed(IoFailure what, bool inDefinitions) { return {IoResult::Failed(what, errno), inDefinitions}; }

ExternArraysResult Split(std::FILE* in, const std::string& headerName, std::FILE* header, std::FILE* definitions) {
    // The header is the macros and one line an array: small enough to be held until its arrays are counted.
    std::string before, declarations, after, line;
    ArrayHead head;
    bool inArray = false, seenArray = false;
    std::size_t elements = 0;
    errno = 0;
    if (!Put(definitions, "#include \"" + headerName + "\"\n")) return Failed(IoFailure::Write, true);
    while (ReadLine(in, line)) {
        if (inArray) {
            if (!Put(definitions, line + "\n")) return Failed(IoFailure::Write, true);
            if (line == kArrayEnd) {
                inArray = false;
                declarations += "extern const " + head.typeAndName + "[" +
                                std::to_string(std::max<std::size_t>(elements, 1)) + "];\n";
            } else {
                elements += ElementsOf(line);
            }
        } else if (ReadArrayHead(line, head)) {
            inArray = seenArray = true;
            elements = 0;
            if (!Put(definitions, "\nconst " + head.typeAndName + "[]" + head.rest + "\n"))
                return Failed(IoFailure::Write, true);
        } else if (!seenArray) {
            before += line + "\n";
        } else if (!line.empty()) {
            // Blank lines between the arrays go with them; what follows them keeps one before it.
            after += line + "\n";
        }
    }
    if (std::ferror(in)) return Failed(IoFailure::Read, false);
    const std::string text = before + "#ifdef __cplusplus\nextern \"C\" {\n#endif\n" + declarations +
                             "#ifdef __cplusplus\n}\n#endif\n\n" + after;
    if (std::fflush(definitions) != 0) return Failed(IoFailure::Write, true);
    if (!Put(header, text) || std::fflush(header) != 0) return Failed(IoFailure::Write, false);
    return {};
}

}  // namespace

ExternArraysResult WriteExternArrays(const Picture& picture, const OutputOptions& options,
                                     const std::string& headerName, std::FILE* header, std::FILE* definitions) {
    const File whole(std::tmpfile(), std::fclose);
    if (!whole) return Failed(IoFailure::Write, false);
    if (const IoResult written = WriteDisplayData(picture, options, whole.get()); !written.Ok()) return {written};
    std::rewind(whole.get());
    try {
        return Split(whole.get(), headerName, header, definitions);
    } catch (const std::bad_alloc&) {
        return {IoResult::OutOfMemory()};
    }
}
