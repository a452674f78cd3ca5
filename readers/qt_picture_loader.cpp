// The command line's loader: the bitmap module, the own readers, then the decoder it is given.
#include "readers/qt_picture_loader.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "platform/system_files.h"
#include "readers/png_bmp_readers.h"

LoadedPicture QtPictureLoader::Load(const std::string& path) const {
    try {
        LoadedPicture loaded = LoadWithBitmapModule(path);
        std::error_code unknown;
        if (loaded.facts.moduleStatus == BitmapFileNotFound && std::filesystem::is_directory(PathOf(path), unknown)) {
            loaded.facts.decoderReason = "it is a folder, not a picture file";
            return loaded;
        }
        // A missing file, or a picture too big for memory, is no better for another decoder.
        if (loaded.failure == LoadFailure::None || loaded.facts.moduleStatus == BitmapFileNotFound ||
            loaded.facts.moduleStatus == BitmapOutOfMemory)
            return loaded;
        if (std::optional<LoadedPicture> own = ReadPngOrBmp(path, loaded.facts.moduleStatus, settings_))
            return std::move(*own);
        return decoder_(path, loaded.facts.moduleStatus, settings_);
    } catch (const std::bad_alloc&) {
        LoadedPicture loaded;
        loaded.failure = LoadFailure::OutOfMemory;
        loaded.facts.moduleStatus = BitmapOutOfMemory;
        return loaded;
    }
}
