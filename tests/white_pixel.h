// What the picture many tests convert, one white pixel at 24 bits, becomes in each output, written
// out once: the writers' test checks these bytes, and the tests of both programs compare with them.
#pragma once

#include <string>
#include <vector>

#include "test_files.h"

// Height and width as two 16-bit big-endian numbers, then red, green and blue of 255 as 63.
inline const Bytes kWhitePixelStream{0, 1, 0, 1, 63, 63, 63};
inline const Bytes kWhitePixelStreamUnsized{63, 63, 63};
// The array text carries the size whatever the size option says.
inline const std::string kWhitePixelArrayText = "\nconst unsigned char pic[]={ 0,1,0,1,63,63,63 };\n";

// What the window's results box shows after converting it to `outputName`, line by line: the depth,
// the size with its trailing space, and the output name with the end of the conversion on its line.
inline std::vector<std::string> WhitePixelResultLines(const std::string& outputName) {
    return {"-> Colour Depth 24", "->Width 1 Height 1 ", "-> Output=" + outputName + "-> DONE"};
}
