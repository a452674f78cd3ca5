// The stdint header split into a header of extern declarations and a C file of definitions: golden
// text written out by hand, and which file a failed write is blamed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "writer_fixture.h"
#include "writers/extern_arrays.h"

namespace {

// Copies the bytes as characters unchanged, so a line break or any other byte stays in the text
// being compared.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The header's declarations get C linkage when a C++ program includes it; kCppClose ends that
// block, then the include guard.
constexpr char kCppOpen[] = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
constexpr char kCppClose[] = "#ifdef __cplusplus\n}\n#endif\n\n#endif\n";

class ExternArrays : public WriterFixture {
protected:
    // The split of `options` into the header "logo.h" and the definitions, both read back.
    std::pair<std::string, std::string> Split(const OutputOptions& options, const char* headerPath = nullptr,
                                              const char* definitionsPath = nullptr,
                                              ExternArraysResult* result = nullptr) {
        // A given path, such as "/dev/full", takes the place of the scratch file of that name.
        const std::string h = headerPath ? headerPath : dir.file("logo.h");
        const std::string c = definitionsPath ? definitionsPath : dir.file("logo.c");
        std::FILE* header = std::fopen(h.c_str(), "wb");
        std::FILE* definitions = std::fopen(c.c_str(), "wb");
        // "logo.h" is the name the definitions' #include uses, whatever path the header was
        // actually written to.
        const ExternArraysResult written =
            WriteExternArrays(BitmapPicture(*image), options, "logo.h", header, definitions);
        std::fclose(header);
        std::fclose(definitions);
        // A caller that asks for the result expects a failure, so success is checked only when no
        // result is wanted.
        if (result)
            *result = written;
        else
            EXPECT_TRUE(written.io.Ok());
        // A file given by path is not read back; an empty string stands in its place in the
        // answer.
        return {headerPath ? "" : Text(ReadFileBytes(h)), definitionsPath ? "" : Text(ReadFileBytes(c))};
    }

    static OutputOptions Stdint(PixelLayout layout, const char* attribute = "") {
        OutputOptions options;
        options.format = OutputFormat::ArrayText;
        options.cStyle = CStyle::Stdint;
        options.cExtern = true;
        options.arrayName = "logo";
        options.layout = layout;
        options.cAttribute = attribute;
        return options;
    }
};

}  // namespace

TEST_F(ExternArrays, header_declares_sized_arrays_and_the_c_file_defines_them) {
    struct Row {
        std::uint32_t width;
        OutputOptions options;
        std::string declaration;
        std::string definition;
    };
    const std::string macros = "#define LOGO_HEIGHT 1\n\n";
    // Rgb565 gives one word a pixel, so 2 pixels declare 2 elements; Rgb666 gives three bytes a
    // pixel, so 2 pixels declare 6; the attribute shows up only in the definition.
    const Row rows[] = {
        {2, Stdint(PixelLayout::Rgb565, "PROGMEM"), "extern const uint16_t logo[2];\n",
         "const uint16_t logo[] PROGMEM = {\n    0xF800, 0x07E0,\n};\n"},
        {2, Stdint(PixelLayout::Rgb666), "extern const uint8_t logo[6];\n",
         "const uint8_t logo[] = {\n    0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00,\n};\n"},
        // C has no empty arrays: the single 0 stays, declared as one element.
        {0, Stdint(PixelLayout::Rgb565), "extern const uint16_t logo[1];\n",
         "const uint16_t logo[] = {\n    0 /* no pixels */\n};\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.definition);
        std::vector<Colour> redGreen{{255, 0, 0}, {0, 255, 0}};
        // Width 0 drops both colours, so that picture has no pixel at all.
        redGreen.resize(row.width);
        Load(row.width, 1, redGreen);
        const auto [header, definitions] = Split(row.options);
        // The header holds the guard, <stdint.h>, both size macros and the linkage block around
        // the single extern declaration.
        EXPECT_EQ(header, "#ifndef LOGO_H\n#define LOGO_H\n\n#include <stdint.h>\n\n#define LOGO_WIDTH " +
                              std::to_string(row.width) + "\n" + macros + kCppOpen + row.declaration + kCppClose);
        EXPECT_EQ(definitions, "#include \"logo.h\"\n\n" + row.definition);
    }
}

TEST_F(ExternArrays, compressed_stream_keeps_its_bytes_and_declares_their_count) {
    Load(2, 1, {{255, 0, 0}, {0, 255, 0}});
    OutputOptions options = Stdint(PixelLayout::Rgb565);
    options.compression = Compression::Rle;
    // The single-file output of the same options is the reference for the elements.
    const std::string whole = Text(Written(options));
    const auto [header, definitions] = Split(options);
    // The elements as the ordinary header holds them, one ", " apart.
    const std::string elements = whole.substr(whole.find("= {\n"), whole.find("};") - whole.find("= {\n"));
    EXPECT_NE(definitions.find("const uint8_t logo[] " + elements + "};\n"), std::string::npos) << definitions;
    // Each element is followed by a comma, so the comma count is the element count: "0xF800,
    // 0x07E0," gives 2.
    const auto count = std::count(elements.begin(), elements.end(), ',');
    EXPECT_NE(header.find("extern const uint8_t logo[" + std::to_string(count) + "];\n"), std::string::npos) << header;
}

TEST_F(ExternArrays, failed_write_names_its_file) {
    Load(2, 1, {{255, 0, 0}, {0, 255, 0}});
    // On the first pass the header goes to "/dev/full" and on the second the definitions do;
    // writing there fails with ENOSPC.
    for (const bool definitionsFull : {false, true}) {
        ExternArraysResult result;
        Split(Stdint(PixelLayout::Rgb565), definitionsFull ? nullptr : "/dev/full",
              definitionsFull ? "/dev/full" : nullptr, &result);
        EXPECT_EQ(result.io.failure, IoFailure::Write);
        EXPECT_EQ(result.io.systemError, ENOSPC);
        // inDefinitions tells which of the two files took the failed write.
        EXPECT_EQ(result.inDefinitions, definitionsFull);
    }
}
