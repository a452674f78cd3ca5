// Names inside the program are UTF-8; Windows' own calls take them in UTF-16.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring WideName(const std::string& name) {
    if (name.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
    return wide;
}
