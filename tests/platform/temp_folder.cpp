/*
 * Creates a uniquely named folder under the system temporary folder with mkdtemp and deletes it
 * recursively on destruction; makeFolder and writeFile create paths inside it, making any missing
 * parent folders first.
 */
#include "tests/platform/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace velquist::test {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velquist-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, nul-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::makeFolder(const std::string& relative) const {
    auto folder = path_ / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path TempFolder::writeFile(const std::string& relative,
                                            const std::string& bytes) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

} // namespace velquist::test
