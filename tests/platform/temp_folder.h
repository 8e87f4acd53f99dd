#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <string>

namespace velquist::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates `relative` (and its parents) inside the folder and returns its full path.
    std::filesystem::path makeFolder(const std::string& relative) const;
    // Writes `bytes` to the file `relative` inside the folder and returns its full path.
    std::filesystem::path writeFile(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace velquist::test
