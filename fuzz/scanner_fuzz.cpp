// Feeds arbitrary bytes to the playlist scanner and to its literal reference model and stops
// at the first difference in names, times, fields or failure.
//
// The bytes become list texts through a fixed table, so both scanners see the same code
// points: the characters a list is made of stand for themselves (a seed can be a readable
// list), 0xC3 and 0xF0 give
// non-ASCII characters, the rest map to a small alphabet that favours what the scanner reacts to,
// and the byte 0xFF ends one list and starts the next, which is scanned on from where the previous
// call stopped.

#include "tests/playlist/scanner_pair.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t kNextList = 0xFF;

constexpr std::u32string_view kOthers = U",,,\r\r\n\n\n0123456789.\u00e9\U0001F3B5";
constexpr std::string_view kSelf = ",\r\n0123456789abcdefghijklmnopqrstuvwxyz.\\ -";

char32_t codePointOf(std::uint8_t byte) {
    // Two UTF-8 lead bytes stand for a two-byte and a four-byte character.
    if (byte == 0xC3) {
        return U'\u00e9';
    }
    if (byte == 0xF0) {
        return U'\U0001F3B5';
    }
    if (kSelf.find(static_cast<char>(byte)) != std::string_view::npos) {
        return byte;
    }
    return kOthers[byte % kOthers.size()];
}

} // namespace

// Both scanners allocate many short texts: a smaller quarantine and shorter allocation stacks
// make a run about a third faster and still catch use after free within an input.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:malloc_context_size=10";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velquist::ScannerPair pair;
    std::u32string list;
    std::string history;
    const auto scanList = [&] {
        const std::u32string txtSpc = U"xxxxx" + list;
        history += "  " + velquist::visibleText(txtSpc) + "\n";
        const std::string differences = pair.scanBoth(txtSpc);
        if (!differences.empty()) {
            std::fprintf(stderr, "scanner and reference differ after the texts\n%s%s",
                         history.c_str(), differences.c_str());
            std::abort();
        }
        list.clear();
    };

    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == kNextList) {
            scanList();
        } else {
            list += codePointOf(data[i]);
        }
    }
    scanList();
    return 0;
}
