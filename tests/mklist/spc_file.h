#pragma once

// SPC files as a tagging tool writes them: the header, 64 KiB of RAM, the DSP registers and
// an ID666 tag, as real ones are.

#include <optional>
#include <string>

namespace velquist::test {

struct WrittenTag {
    bool present = true;             // an ID666 tag at all
    std::string lengthText;          // the length in seconds as text ("095"); empty: none
    std::optional<int> binaryLength; // the length written as a binary number instead
    std::string fadeText = "00000";  // the fade in milliseconds, as five digits of text
};

// The bytes of an SPC file with `tag`.
std::string spcFile(const WrittenTag& tag);

// A tagged file whose text gives `seconds` as three digits ("095"), and `fadeMs` as its fade.
std::string spcFileOfSeconds(int seconds, int fadeMs = 0);

} // namespace velquist::test
