#include "mklist/spc_folder.h"

#include "core/ascii.h"

#include <filesystem>
#include <system_error>

namespace velquist::mklist {

SpcFolder readSpcFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    SpcFolder result;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        result.reason = error                       ? error.message()
                        : fs::exists(folder, error) ? "not a folder"
                                                    : "no such folder";
        return result;
    }
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().native();
        if (!hasSpcExtension(name)) {
            continue;
        }
        // The status of what a link points to: a link to a file is a file.
        std::error_code statusError;
        const fs::file_type type = entry->status(statusError).type();
        if (type == fs::file_type::directory) {
            continue;
        }
        // Anything else that is not a plain file (a FIFO would block the reader for ever,
        // a dead link cannot be read) is reported rather than opened.
        (type == fs::file_type::regular ? result.files : result.notRegular)
            .push_back(std::move(name));
    }
    if (error) {
        result.files.clear();
        result.notRegular.clear();
        result.reason = error.message();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace velquist::mklist
