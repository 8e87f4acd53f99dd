#include "mklist/spc_length.h"

#include "core/spc_tag.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace velquist::mklist {
namespace {

// A whole SPC file holds at least its header and its sound image: a shorter one cannot be
// played, whatever its tag says.
constexpr std::size_t kSmallestSpcFile = 0x10200;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

SpcLength readSpcLength(const std::string& path) {
    SpcLength result;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.reason = std::strerror(errno);
        return result;
    }
    std::string bytes(kSpcTagBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get())) {
        result.reason = std::strerror(errno);
        return result;
    }
    const std::optional<SpcTag> tag = readSpcTag(bytes);
    if (!tag || bytes.size() < kSmallestSpcFile) {
        result.reason = "not an SPC file";
        return result;
    }
    result.ok = true;
    result.lengthMs = tag->lengthMs;
    result.fadeMs = tag->fadeMs;
    return result;
}

} // namespace velquist::mklist
