/*
 * Splits and joins paths by PathStyle. On Windows both "\" and "/" separate and names compare
 * without ASCII case; on POSIX only "/" separates and names compare byte for byte. The root and
 * parts from splitPath give joinParts a folder at any depth.
 */
#include "core/paths.h"

#include "core/ascii.h"

#include <algorithm>

namespace velquist {
namespace {

// Where the last separator of `path` stands, or npos. Windows takes both "\" and "/".
std::size_t lastSeparator(PathStyle style, std::string_view path) {
    return style == PathStyle::Windows ? path.find_last_of("\\/") : path.rfind('/');
}

} // namespace

std::string joinEntryPath(PathStyle style, std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (style == PathStyle::Windows) {
        path += '\\';
        path += name;
    } else {
        path += '/';
        const std::size_t start = path.size();
        path += name;
        // Only the name's bytes are converted; the directory keeps any "\" it has.
        std::replace(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), '\\', '/');
    }
    return path;
}

std::string folderOf(PathStyle style, std::string_view path) {
    const std::size_t separator = lastSeparator(style, path);
    if (separator == std::string_view::npos) {
        return {};
    }
    // Keep the separator of a root: "/" or "C:\".
    const bool root = separator == 0 || (style == PathStyle::Windows && separator == 2 &&
                                         path.size() > 1 && path[1] == ':');
    // "/music/a.spl" has its separator at 6 and gives "/music"; "C:\a.spl" has it at 2 after a
    // drive, so it is kept, giving "C:\".
    return std::string(path.substr(0, root ? separator + 1 : separator));
}

std::string fileNameOf(PathStyle style, std::string_view path) {
    const std::size_t separator = lastSeparator(style, path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool isSeparator(PathStyle style, char c) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

char separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

SplitPath splitPath(PathStyle style, std::string_view path) {
    SplitPath split;
    std::size_t at = 0;
    if (style == PathStyle::Posix) {
        // For a POSIX path, at stays 0; its leading "/" then yields an empty part, which is
        // dropped.
        split.root = "/";
    } else if (path.size() >= 2 && isSeparator(style, path[0]) && isSeparator(style, path[1])) {
        // \\server\share
        std::size_t end = 2;
        // For "\\srv\share\x", end runs from 2 to the separator at 5, steps to 6, then runs to 11.
        // The root is "\\srv\share" and "x" is the only part. For "\\srv", end ends at 5, one past
        // the size, and the min below takes it back.
        for (int part = 0; part < 2 && end <= path.size(); ++part) {
            while (end < path.size() && !isSeparator(style, path[end])) {
                ++end;
            }
            if (part == 0) {
                ++end;
            }
        }
        end = std::min(end, path.size());
        split.root = std::string(path.substr(0, end));
        std::replace(split.root.begin(), split.root.end(), '/', '\\');
        at = end;
    } else if (path.size() >= 2 && path[1] == ':') {
        split.root = std::string(path.substr(0, 2));
        // A drive root is just "C:"; the separator after it is skipped as an empty part.
        at = 2;
    }
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(style, path[end])) {
            ++end;
        }
        if (end > at) {
            split.parts.emplace_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    return split;
}

bool sameName(PathStyle style, std::string_view a, std::string_view b) {
    if (style == PathStyle::Posix) {
        return a == b;
    }
    return equalsIgnoringAsciiCase(a, b);
}

std::string joinParts(PathStyle style, const std::string& root,
                      const std::vector<std::string>& parts, std::size_t count) {
    std::string path = root;
    if (style == PathStyle::Windows) {
        // A Windows root has no trailing separator, so one is added. Root "C:" with parts {a, b}
        // gives "C:\a\b" for count 2 and "C:\" for count 0; a POSIX root "/" already ends in one.
        path += '\\';
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            path += separatorOf(style);
        }
        path += parts[i];
    }
    return path;
}

} // namespace velquist
