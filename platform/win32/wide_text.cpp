/*
 * Converts text between UTF-8 and UTF-16 through MultiByteToWideChar and WideCharToMultiByte. Each
 * function first asks for the converted length with no buffer, then converts into a string of
 * exactly that size.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace velquist::win32 {

std::optional<std::wstring> toApiText(std::string_view utf8) {
    // An empty text converts to an empty one without calling the API.
    if (utf8.empty()) {
        return std::wstring();
    }
    // The API takes lengths as int, so a longer text cannot be passed. Because the length is given
    // explicitly, the API would convert an embedded NUL rather than stop at it.
    if (utf8.size() > INT_MAX || utf8.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const int length = static_cast<int>(utf8.size());
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                        wideLength);
    return wide;
}

std::string fromApiText(std::wstring_view utf16) {
    // Empty or too long gives an empty string, the same result as a failed conversion.
    if (utf16.empty() || utf16.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    const int narrowLength =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (narrowLength <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(narrowLength), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, narrow.data(), narrowLength, nullptr,
                        nullptr);
    return narrow;
}

} // namespace velquist::win32
