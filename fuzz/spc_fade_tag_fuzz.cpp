// Feeds arbitrary SPC files to the reader of their fade length and checks its answers against
// the rules that do not depend on the tag's content: only a file with the SPC header gives a
// fade; the ID666 tag alone gives at most the longest binary fade; the extended tag's fade
// wins, whatever the header's tag flag says; without the extended tag, a file whose flag says
// it has no ID666 tag gives nothing.
//
// The input is the file's header (its first 0x100 bytes) and then, when longer, what follows
// the 64 KiB of RAM and the rest, which are zeros: the extended tag. An input of the header or
// less is the whole file.

#include "core/spc_tag.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t kHeaderSize = 0x100;
constexpr std::size_t kExtendedTag = 0x10200;
constexpr std::size_t kLongestTail = 4096;
constexpr std::size_t kTagFlag = 0x23;
constexpr std::uint32_t kLongestId666Fade = 999'999;

// Every file is made in this one buffer, whose bytes between the header and the extended
// tag stay zeros: copying 64 KiB a run, or allocating it, would make each run many times
// slower. What lies past the file is poisoned while it is read, so that a read past its end
// is caught by AddressSanitizer as one past an allocation would be.
char gFile[kExtendedTag + kLongestTail];

void fail(const char* what) {
    std::fprintf(stderr, "spc_fade_tag_fuzz: %s\n", what);
    std::abort();
}

// Places the file the input stands for in the buffer and gives its size.
std::size_t placeFile(std::string_view input) {
    ASAN_UNPOISON_MEMORY_REGION(gFile, sizeof gFile);
    std::copy_n(input.data(), std::min(input.size(), kHeaderSize), gFile);
    if (input.size() <= kHeaderSize) {
        return input.size();
    }
    const std::string_view tail = input.substr(kHeaderSize);
    std::copy(tail.begin(), tail.end(), gFile + kExtendedTag);
    return kExtendedTag + tail.size();
}

// The fade read from the buffer's first `size` bytes, the rest poisoned.
std::optional<std::uint32_t> fadeOf(std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(gFile, size);
    ASAN_POISON_MEMORY_REGION(gFile + size, sizeof gFile - size);
    return velquist::spcFadeLength(std::string_view(gFile, size));
}

bool hasSpcHeader(std::size_t size) {
    const std::string_view file(gFile, size);
    return size >= kHeaderSize && file.substr(0, 27) == "SNES-SPC700 Sound File Data" &&
           (file[kTagFlag] == 26 || file[kTagFlag] == 27);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kHeaderSize + kLongestTail) {
        return 0;
    }
    const std::size_t fileSize =
        placeFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::optional<std::uint32_t> fade = fadeOf(fileSize);
    ASAN_UNPOISON_MEMORY_REGION(gFile, fileSize);
    if (const auto tag = velquist::readSpcTag(std::string_view(gFile, fileSize))) {
        const std::optional<int> seconds = velquist::spcEntrySeconds(*tag);
        if (seconds && (*seconds < 1 || *seconds > 999)) {
            fail("an entry's time outside what a list can hold");
        }
    }
    if (!hasSpcHeader(fileSize)) {
        if (fade) {
            fail("a file without the SPC header gave a fade");
        }
        return 0;
    }

    // The file without its extended tag: the ID666 tag's reading alone.
    const std::size_t withoutExtended = std::min(fileSize, kExtendedTag);
    const std::optional<std::uint32_t> id666 = fadeOf(withoutExtended);
    if (id666 && *id666 > kLongestId666Fade) {
        fail("the ID666 tag gave a fade longer than any it is believed for");
    }

    // The same file, its flag saying it has no ID666 tag: only the extended tag is read.
    gFile[kTagFlag] = 27;
    const std::optional<std::uint32_t> extended = fadeOf(fileSize);
    if (extended && fade != extended) {
        fail("the extended tag's fade did not win");
    }
    if (fade != id666 && fade != extended) {
        fail("a fade came from neither tag");
    }
    if (fadeOf(withoutExtended)) {
        fail("a file without either tag gave a fade");
    }
    return 0;
}
