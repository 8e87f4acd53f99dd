#pragma once

// Files and folders for the test, named in UTF-8 like everything the backend takes.

#include <string>

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's full path, without a final backslash.
    const std::string& path() const { return path_; }
    // The full path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

bool writeFile(const std::string& path, const std::string& bytes);
bool makeFolder(const std::string& path);
// A file of `size` bytes that need not take room on the disk.
bool makeFileOfSize(const std::string& path, unsigned long long size);
// The whole file, or the empty text when it cannot be read.
std::string readWholeFile(const std::string& path);
