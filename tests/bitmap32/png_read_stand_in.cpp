// Stands in for the PNG reader in the 32-bit build, which has no 32-bit libspng to link: the BMP
// tests built there never reach it.
#include "png_read.h"

LoadedPicture ReadPng(std::FILE*, BitmapStatus moduleStatus, const DecodeSettings&) {
    return Refused(LoadFailure::Unreadable, moduleStatus, "PNG is not read in this build");
}
