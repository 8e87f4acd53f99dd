/*
 * Builds and reads the data of a list handover. handoverPayload writes each path followed by a
 * NUL, and readHandoverPayload checks the kind and size, copies the bytes and splits them back
 * into paths at each NUL.
 */
#include "ui/win32/handover_payload.h"

#include <cstring>

namespace velquist::win32 {

std::u16string handoverPayload(const std::vector<std::u16string>& lists) {
    std::u16string payload;
    for (const std::u16string& list : lists) {
        payload += list;
        payload += u'\0';
    }
    return payload;
}

std::optional<std::vector<std::u16string>> readHandoverPayload(std::uint64_t kind, const void* data,
                                                               std::size_t bytes) {
    if (kind != kListHandover || data == nullptr || bytes == 0 || bytes > kMostHandoverBytes ||
        bytes % sizeof(char16_t) != 0) {
        return std::nullopt;
    }
    // Copied out: another program's bytes promise no alignment.
    std::u16string text(bytes / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data, bytes);
    // Requiring a NUL at the end means the find below always finds one, so end is never npos.
    if (text.back() != u'\0') {
        return std::nullopt;
    }
    std::vector<std::u16string> lists;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(u'\0', start);
        // For example, "a", NUL, NUL gives "a" and then an empty path.
        lists.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lists;
}

} // namespace velquist::win32
