/*
 * Checks whether a file name can stand in a list line, and renders names for messages.
 * whyNotListName tests its rules in a fixed order and returns the first reason met. printableName
 * walks the name byte by byte, copying valid UTF-8 sequences whole and escaping everything else.
 */
#include "playlist/list_name.h"

#include "core/utf8.h"

#include <array>

namespace velquist {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void appendHexByte(std::string& out, unsigned char byte) {
    constexpr std::array<char, 16> kDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    out += "\\x";
    // High nibble first, so the byte 0xE9 gives "\xE9".
    out += kDigits[byte >> 4U];
    out += kDigits[byte & 0xFU];
}

} // namespace

std::optional<std::string> whyNotListName(std::string_view name) {
    // A name that breaks several rules gets only the first reason, so one holding a comma and
    // invalid UTF-8 is told of its comma.
    if (name.find(',') != std::string_view::npos) {
        return "its name holds a comma, which ends a name in a list";
    }
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return "its name holds a line break";
    }
    if (!decodeUtf8(name)) {
        return "its name is not valid UTF-8 text";
    }
    if (name.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return "its name begins with a byte-order mark, which a list reader drops";
    }
    if (name.find('\\') != std::string_view::npos) {
        return "its name holds a backslash, which a list reads as a folder separator";
    }
    return std::nullopt;
}

std::string printableName(std::string_view name, bool escapeBackslash) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '\r' || byte == '\n' || byte == '\t' || (byte == '\\' && escapeBackslash)) {
            out += byte == '\r' ? "\\r" : byte == '\n' ? "\\n" : byte == '\t' ? "\\t" : "\\\\";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHexByte(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else {
            char32_t decoded = 0;
            const std::size_t length = decodeUtf8Char(name, i, decoded);
            // A broken sequence escapes only its lead byte; the bytes after it are each looked at
            // again.
            if (length == 0) {
                appendHexByte(out, byte);
                ++i;
            } else {
                out.append(name.substr(i, length));
                i += length;
            }
        }
    }
    return out;
}

} // namespace velquist
