// Feeds arbitrary bytes to what reads the lists another program hands the running Windows
// window (the data of a WM_COPYDATA), and checks what it gives against the data: a handover it
// takes is exactly the paths that, written again, make the same bytes; one it refuses breaks
// one of the rules.
//
// The first byte picks the kind of data (even: a handover of lists; odd: another kind); the
// rest is the data.

#include "ui/win32/handover_payload.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "handover_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    using velquist::win32::handoverPayload;
    using velquist::win32::kListHandover;
    using velquist::win32::kMostHandoverBytes;
    using velquist::win32::readHandoverPayload;
    if (size == 0) {
        return 0;
    }
    const std::uint64_t kind = input[0] % 2 == 0 ? kListHandover : kListHandover + input[0];
    const std::uint8_t* data = input + 1;
    const std::size_t bytes = size - 1;
    const auto lists = readHandoverPayload(kind, bytes == 0 ? nullptr : data, bytes);

    const bool wellFormed = [&] {
        if (kind != kListHandover || bytes == 0 || bytes > kMostHandoverBytes ||
            bytes % sizeof(char16_t) != 0) {
            return false;
        }
        char16_t last = 0;
        std::memcpy(&last, data + bytes - sizeof last, sizeof last);
        return last == u'\0';
    }();
    if (!lists) {
        if (wellFormed) {
            fail("a well-formed handover was refused");
        }
        return 0;
    }
    if (!wellFormed) {
        fail("a handover that breaks the rules was taken");
    }
    for (const std::u16string& list : *lists) {
        if (list.find(u'\0') != std::u16string::npos) {
            fail("a path holds a NUL");
        }
    }
    const std::u16string again = handoverPayload(*lists);
    if (again.size() * sizeof(char16_t) != bytes || std::memcmp(again.data(), data, bytes) != 0) {
        fail("the paths taken do not make the data again");
    }
    return 0;
}
