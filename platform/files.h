#pragma once

// The files the logic reads and the folders it works in.

#include "platform/platform_types.h"

#include <cstddef>
#include <string>

namespace velquist {

// The file system as the program sees it.
class Files {
public:
    virtual ~Files() = default;

    // The process's current directory, without a final separator except at a root.
    virtual std::string currentDirectory() = 0;
    virtual bool setCurrentDirectory(const std::string& folder) = 0;

    // The folder that holds the program's executable.
    virtual std::string programFolder() = 0;

    // The file lookup: true when an ordinary file (not a folder) is at `path`. A path that
    // cannot be formed on this system (a NUL, too long) is simply not a file.
    virtual bool isOrdinaryFile(const std::string& path) = 0;

    // The whole content of a file, unless it holds more than kLargestReadableFile bytes.
    virtual FileContents readFile(const std::string& path) = 0;

    // The first `bytes` bytes of a file, or all of it when it is shorter: for what lies at a
    // file's start (an SPC file's tags), however large the file. The backends read no more
    // than that; this fallback, for services that only read whole files, cuts what they read.
    virtual FileContents readFileStart(const std::string& path, std::size_t bytes) {
        FileContents contents = readFile(path);
        if (contents.ok && contents.bytes.size() > bytes) {
            contents.bytes.resize(bytes);
        }
        return contents;
    }

    // The ordinary files directly in `folder` (not its subfolders). This fallback, for
    // services that read no folders, reads none.
    virtual FolderFiles listFiles(const std::string& /*folder*/) {
        return {false, "folders cannot be read here", {}};
    }

    // How an entry's name is joined to a folder on this system.
    virtual PathStyle pathStyle() const = 0;
};

} // namespace velquist
