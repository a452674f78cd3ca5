// On Windows the system's decoders are WIC's, a system DLL linked like any other: nothing to open first.
#include "platform/system_decoder.h"

#include "wic_decode.h"

SystemDecoderWords DecoderWords() {
    return {"Windows' decoders", "the other kinds Windows' own decoders (WIC) read here (TIFF, ICO, ...)"};
}

LoadedPicture DecodeWithSystem(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    return DecodeFileWithWic(path, moduleStatus, settings);
}
