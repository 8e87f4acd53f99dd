#pragma once

// The file and folder services of Windows, as the program's logic needs them.

#include "platform/files.h"

#include <cstddef>
#include <string>

namespace velquist::win32 {

class Win32FileSystem final : public Files {
public:
    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& folder) override;
    std::string programFolder() override;
    bool isOrdinaryFile(const std::string& path) override;
    FileContents readFile(const std::string& path) override;
    FileContents readFileStart(const std::string& path, std::size_t bytes) override;
    FolderFiles listFiles(const std::string& folder) override;
    PathStyle pathStyle() const override { return PathStyle::Windows; }
};

} // namespace velquist::win32
