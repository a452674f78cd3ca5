// Windows' own decoders (WIC) read every picture: each converted to straight RGBA of 8 bits a channel
// (16 where the picture has more than 8), laid over the background, the orientation tag applied, the
// sides and memory judged before a pixel is decoded.
#include "wic_decode.h"

#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "early_end.h"
#include "file_orientation.h"
#include "geometry/turn.h"
#include "platform/system_files.h"
#include "rgb_picture.h"
#include "wide_name.h"

namespace {

// Holds one COM reference and gives it back.
template <typename Interface>
class Held {
public:
    Held() = default;
    ~Held() {
        if (pointer_) pointer_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    Interface** Out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

// The one factory of the process, made on first use; COM stays initialised for the program's life.
IWICImagingFactory* Factory() {
    static IWICImagingFactory* const factory = [] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IWICImagingFactory* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(&made))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return made;
    }();
    return factory;
}

LoadedPicture Failure(LoadFailure failure, BitmapStatus moduleStatus, std::string reason = {}) {
    return Refused(failure, moduleStatus, std::move(reason));
}

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

std::string WicReason(HRESULT result) {
    if (result == WINCODEC_ERR_COMPONENTNOTFOUND) return "Windows: no decoder of this system reads this kind of file";
    if (result == WINCODEC_ERR_BADHEADER || result == WINCODEC_ERR_BADIMAGE)
        return "Windows: the decoder finds the file damaged (" + Hex(result) + ")";
    return "Windows: the decoder failed (" + Hex(result) + ")";
}

// The kind the decoder recognised, in the words the other platforms' refusals use.
std::string KindOf(IWICBitmapDecoder* decoder) {
    GUID container{};
    if (FAILED(decoder->GetContainerFormat(&container))) return {};
    const std::pair<const GUID*, const char*> kinds[] = {
        {&GUID_ContainerFormatJpeg, "JPEG"},   {&GUID_ContainerFormatPng, "PNG"}, {&GUID_ContainerFormatGif, "GIF"},
        {&GUID_ContainerFormatTiff, "TIFF"},   {&GUID_ContainerFormatIco, "ICO"}, {&GUID_ContainerFormatBmp, "BMP"},
        {&GUID_ContainerFormatWmp, "JPEG XR"}, {&GUID_ContainerFormatDds, "DDS"}};
    for (const auto& [guid, name] : kinds)
        if (IsEqualGUID(container, *guid)) return name;
    return {};
}

// The frame to convert: an icon's largest picture, else the first.
HRESULT ChooseFrame(IWICBitmapDecoder* decoder, const std::string& kind, IWICBitmapFrameDecode** chosen) {
    UINT count = 1;
    if (kind != "ICO" || FAILED(decoder->GetFrameCount(&count)) || count <= 1) return decoder->GetFrame(0, chosen);
    UINT largest = 0;
    std::uint64_t largestArea = 0;
    for (UINT i = 0; i < count; ++i) {
        Held<IWICBitmapFrameDecode> frame;
        UINT width = 0, height = 0;
        if (FAILED(decoder->GetFrame(i, frame.Out())) || FAILED(frame->GetSize(&width, &height))) continue;
        if (std::uint64_t{width} * height > largestArea) largest = i, largestArea = std::uint64_t{width} * height;
    }
    return decoder->GetFrame(largest, chosen);
}

// Where a frame of 16-bit channels keeps red, green, blue and alpha among its channels (alpha -1: opaque).
struct DeepLayout {
    int channels = 0;  // 0: not a layout of 16-bit channels read here
    int red = 0, green = 0, blue = 0, alpha = -1;
};

// Frames of more than 8 bits a channel are read as stored and rounded here: the system's own
// conversion to 8 bits cuts instead of rounding.
DeepLayout DeepLayoutOf(IWICBitmapFrameDecode* frame) {
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format))) return {};
    if (IsEqualGUID(format, GUID_WICPixelFormat16bppGray)) return {1, 0, 0, 0, -1};
    if (IsEqualGUID(format, GUID_WICPixelFormat48bppRGB)) return {3, 0, 1, 2, -1};
    if (IsEqualGUID(format, GUID_WICPixelFormat48bppBGR)) return {3, 2, 1, 0, -1};
    if (IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)) return {4, 0, 1, 2, 3};
    if (IsEqualGUID(format, GUID_WICPixelFormat64bppBGRA)) return {4, 2, 1, 0, 3};
    return {};
}

// Whether the frame's pixel format has an alpha channel or a palette that may hold transparency.
bool CarriesAlpha(IWICBitmapFrameDecode* frame) {
    WICPixelFormatGUID format{};
    Held<IWICComponentInfo> info;
    if (FAILED(frame->GetPixelFormat(&format)) || FAILED(Factory()->CreateComponentInfo(format, info.Out())))
        return true;
    Held<IWICPixelFormatInfo2> pixelFormat;
    BOOL transparency = TRUE;
    if (FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2, reinterpret_cast<void**>(pixelFormat.Out()))) ||
        FAILED(pixelFormat->SupportsTransparency(&transparency)))
        return true;
    return transparency != FALSE;
}

std::uint8_t Round16(std::uint16_t value) { return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u); }

// Converts the frame's pixels into the picture, placing each where the turn puts it.
HRESULT ConvertPixels(IWICBitmapSource* source, DeepLayout deep, UINT width, UINT height, Turn turn,
                      RgbColour background, RgbPicture& picture) {
    const std::size_t pixelBytes = deep.channels != 0 ? 2u * deep.channels : 4u;
    const std::size_t stride = std::size_t{width} * pixelBytes;
    std::vector<std::uint8_t> row(stride);
    const Turn back = turn.Inverse();
    const std::uint32_t turnedWidth = picture.Width(), turnedHeight = picture.Height();
    for (UINT y = 0; y < height; ++y) {
        const WICRect line{0, static_cast<INT>(y), static_cast<INT>(width), 1};
        if (const HRESULT result =
                source->CopyPixels(&line, static_cast<UINT>(stride), static_cast<UINT>(stride), row.data());
            FAILED(result))
            return result;
        for (UINT x = 0; x < width; ++x) {
            std::uint32_t turnedX = x, turnedY = y;
            if (!turn.IsNone()) back.SourceOf(x, y, turnedWidth, turnedHeight, turnedX, turnedY);
            std::uint8_t* rgb = picture.Row(turnedY) + 3u * std::size_t{turnedX};
            std::uint8_t* const alphaRow = picture.AlphaRow(turnedY);
            std::uint8_t* const kept = alphaRow ? alphaRow + turnedX : nullptr;
            if (deep.channels != 0) {
                std::uint16_t channels[4] = {0, 0, 0, 0xFFFF};
                std::memcpy(channels, row.data() + pixelBytes * x, pixelBytes);
                const std::uint16_t alpha = deep.alpha < 0 ? 0xFFFF : channels[deep.alpha];
                PutPixel(rgb, kept, Round16(channels[deep.red]), Round16(channels[deep.green]),
                         Round16(channels[deep.blue]), Round16(alpha), background);
            } else {
                const std::uint8_t* bgra = row.data() + 4u * std::size_t{x};
                PutPixel(rgb, kept, bgra[2], bgra[1], bgra[0], bgra[3], background);
            }
        }
    }
    return S_OK;
}

// `orientation`: the turn the file's orientation tag asks for.
LoadedPicture DecodeWith(IWICBitmapDecoder* decoder, BitmapStatus moduleStatus, const DecodeSettings& settings,
                         HeldMemory held, Turn orientation) {
    const std::string kind = KindOf(decoder);
    Held<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    HRESULT result = ChooseFrame(decoder, kind, frame.Out());
    if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
    if (FAILED(result)) {
        LoadedPicture refused = Failure(LoadFailure::Unreadable, moduleStatus, WicReason(result));
        refused.facts.kind = kind;
        return refused;
    }
    const DeepLayout deepLayout = DeepLayoutOf(frame.Get());
    const bool deep = deepLayout.channels != 0;
    const std::uint64_t pixels = std::uint64_t{width} * height;
    // The memory rule of the platform's other decoders: the decoded picture, or one row beside the own storage.
    // Transparency is kept, when asked, where the frame's pixels can carry it.
    const bool keepAlpha = settings.keepAlpha && (held == HeldMemory::RowAtATime || CarriesAlpha(frame.Get()));
    DecodeSettings judged = settings;
    judged.keepAlpha = keepAlpha;
    // Four bytes a pixel (eight of 16-bit channels) for a whole picture, the alpha plane among them.
    const std::uint64_t extra = held == HeldMemory::RowAtATime ? std::uint64_t{width} * (deep ? 8u : 4u)
                                                               : pixels * ((deep ? 8u : 4u) - (keepAlpha ? 4u : 3u));
    LoadedPicture checked = CheckSides(width, height, extra, moduleStatus, judged);
    checked.facts.kind = kind;
    if (checked.failure != LoadFailure::None) return checked;

    // Straight alpha, never premultiplied: the background is laid under it here, rounded as everywhere.
    Held<IWICFormatConverter> converter;
    if (!deep) {
        result = Factory()->CreateFormatConverter(converter.Out());
        if (SUCCEEDED(result))
            result = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                           0.0, WICBitmapPaletteTypeCustom);
    }
    if (FAILED(result)) {
        LoadedPicture refused = Failure(LoadFailure::Unreadable, moduleStatus, WicReason(result));
        refused.facts.kind = kind;
        return refused;
    }
    const Turn turn = settings.applyOrientation ? orientation : Turn{};
    std::unique_ptr<RgbPicture> picture =
        turn.swapsSides ? RgbPicture::Create(height, width, keepAlpha) : RgbPicture::Create(width, height, keepAlpha);
    if (!picture) return Failure(LoadFailure::OutOfMemory, moduleStatus);
    IWICBitmapSource* const source = deep ? static_cast<IWICBitmapSource*>(frame.Get()) : converter.Get();
    result = ConvertPixels(source, deepLayout, width, height, turn, settings.background, *picture);
    if (result == E_OUTOFMEMORY) return Failure(LoadFailure::OutOfMemory, moduleStatus);
    if (FAILED(result)) {
        LoadedPicture refused = Failure(LoadFailure::Unreadable, moduleStatus, WicReason(result));
        refused.facts.kind = kind;
        return refused;
    }
    return Loaded(std::move(picture), moduleStatus);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

LoadedPicture DecodeFile(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    // The early-end check reads the file a second time from its start, which a pipe or device cannot give.
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(PathOf(path), unknown))
        return Failure(LoadFailure::Unreadable, moduleStatus,
                       "other pictures than BMP are read from regular files only, not from a pipe or device");
    Turn orientation;
    if (const std::unique_ptr<std::FILE, FileCloser> file{_wfopen(WideName(path).c_str(), L"rb")}) {
        // Some decoders fill what a cut-off file lacks and report success.
        if (auto reason = FileEndsEarly(file.get())) return Failure(LoadFailure::EndsEarly, moduleStatus, *reason);
        if (BitmapRunLength(file.get()) == RunLength::TopDown)
            return Failure(LoadFailure::Unreadable, moduleStatus,
                           "a run-length BMP must be stored bottom-up, but its height is negative");
        orientation = FileOrientation(file.get());
    }
    IWICImagingFactory* factory = Factory();
    if (!factory) return Failure(LoadFailure::Unreadable, moduleStatus, "Windows' picture decoders cannot be started");
    Held<IWICBitmapDecoder> decoder;
    const HRESULT result = factory->CreateDecoderFromFilename(WideName(path).c_str(), nullptr, GENERIC_READ,
                                                              WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (FAILED(result)) return Failure(LoadFailure::Unreadable, moduleStatus, WicReason(result));
    return DecodeWith(decoder.Get(), moduleStatus, settings, HeldMemory::WholePicture, orientation);
}

LoadedPicture DecodeBytes(const std::vector<std::uint8_t>& bytes, BitmapStatus moduleStatus,
                          const DecodeSettings& settings, HeldMemory held, Turn orientation) {
    IWICImagingFactory* factory = Factory();
    if (!factory) return Failure(LoadFailure::Unreadable, moduleStatus, "Windows' picture decoders cannot be started");
    Held<IWICStream> stream;
    HRESULT result = factory->CreateStream(stream.Out());
    if (SUCCEEDED(result))
        result = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    Held<IWICBitmapDecoder> decoder;
    if (SUCCEEDED(result))
        result = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (FAILED(result)) return Failure(LoadFailure::Unreadable, moduleStatus, WicReason(result));
    return DecodeWith(decoder.Get(), moduleStatus, settings, held, orientation);
}

}  // namespace

LoadedPicture DecodeFileWithWic(const std::string& path, BitmapStatus moduleStatus, const DecodeSettings& settings) {
    try {
        return DecodeFile(path, moduleStatus, settings);
    } catch (const std::bad_alloc&) {
        return Failure(LoadFailure::OutOfMemory, moduleStatus);
    }
}

LoadedPicture DecodeBytesWithWic(const std::vector<std::uint8_t>& bytes, BitmapStatus moduleStatus,
                                 const DecodeSettings& settings, HeldMemory held, Turn orientation) {
    try {
        return DecodeBytes(bytes, moduleStatus, settings, held, orientation);
    } catch (const std::bad_alloc&) {
        return Failure(LoadFailure::OutOfMemory, moduleStatus);
    }
}
