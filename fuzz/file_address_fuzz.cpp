// What a list's address handed over by another program is read as: any bytes are refused
// with a reason or read as a whole local path, and that path, made into an address again,
// reads back as itself.

#include "core/file_address.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const velquist::LocalFile read = velquist::localFileOf(address);
    if (!read.path) {
        if (read.refusal.empty()) {
            std::abort();
        }
        return 0;
    }
    if (read.path->empty() || read.path->front() != '/' ||
        read.path->find('\0') != std::string_view::npos) {
        std::abort();
    }
    const velquist::LocalFile again = velquist::localFileOf(velquist::fileAddressOf(*read.path));
    if (!again.path || *again.path != *read.path) {
        std::abort();
    }
    return 0;
}
