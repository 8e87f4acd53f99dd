/*
 * Converts between absolute paths and file: addresses. fileAddressOf percent-encodes every byte
 * except the unreserved ones and "/". localFileOf checks the scheme, then the query and fragment,
 * then the authority, and then decodes escapes. It returns a LocalFile holding either a path or
 * the first refusal it met.
 */
#include "core/file_address.h"

#include "core/ascii.h"

namespace velquist {
namespace {

constexpr std::string_view kScheme = "file:";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

LocalFile refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace

std::string fileAddressOf(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address("file://");
    // At worst every byte becomes a three-byte escape.
    address.reserve(address.size() + path.size() * 3);
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) || c == '/') {
            address += c;
        } else {
            address += '%';
            // The high nibble comes first, then the low, in capitals: a space, 0x20, becomes
            // "%20".
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

LocalFile localFileOf(std::string_view address) {
    // substr clamps, so an address shorter than "file:" fails this test; the scheme's letter case
    // is ignored.
    if (!equalsIgnoringAsciiCase(address.substr(0, kScheme.size()), kScheme)) {
        return refused("only file: addresses name lists");
    }
    std::string_view rest = address.substr(kScheme.size());
    // This is tested before decoding, so an encoded "%3F" stays part of the path.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return refused("a list's address has no query or fragment");
    }
    if (rest.substr(0, 2) == "//") {
        // An authority: empty or "localhost" is this machine.
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !equalsIgnoringAsciiCase(host, "localhost")) {
            return refused("the address names another machine");
        }
        if (slash == std::string_view::npos) {
            return refused("the address names no file");
        }
        // Cutting only up to the slash keeps it, so the path still begins with "/".
        rest.remove_prefix(slash);
    } else if (rest.empty() || rest.front() != '/') {
        return refused("the address is relative; a list is named by its whole path");
    }

    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\0') {
            return refused("the address names a path with a NUL in it");
        }
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Each digit's index is checked before it is read, so a "%4" at the end gives -1 and is
        // refused.
        const int high = i + 1 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return refused("the address has a broken % escape");
        }
        const int byte = high * 16 + low;
        if (byte == 0) {
            return refused("the address names a path with a NUL in it");
        }
        path += static_cast<char>(byte);
        // Together with the loop's increment, this moves past both digits: "%41" adds byte 65 and
        // resumes after the "1".
        i += 2;
    }
    return {std::move(path), {}};
}

} // namespace velquist
