#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// A local file's address, as the desktop passes files between programs: "file://" and the
// absolute path with every byte but the unreserved ones (letters, digits, "-._~") and "/"
// percent-encoded. `path` must be absolute.
std::string fileAddressOf(std::string_view path);

// A local file named by a file: address: the absolute path it names, or why it names none.
struct LocalFile {
    std::optional<std::string> path;
    std::string refusal; // empty when a path was read
};

// Reads a file: address: "file:///path", "file://localhost/path" or "file:/path", with
// percent-encoded bytes decoded. Refused: another scheme, another machine's host, a relative
// path ("file:name.spl"), a query or fragment, a broken "%" escape and an encoded NUL. Bytes
// that should have been encoded (a space, a non-ASCII letter) are taken as they stand.
LocalFile localFileOf(std::string_view address);

} // namespace velquist
