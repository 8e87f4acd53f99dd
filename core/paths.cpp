#include "core/paths.h"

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
    return std::string(path.substr(0, root ? separator + 1 : separator));
}

std::string fileNameOf(PathStyle style, std::string_view path) {
    const std::size_t separator = lastSeparator(style, path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

} // namespace velquist
