#include "tests/mklist/spc_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velquist::test {
namespace {

constexpr std::size_t kFileSize = 0x10200; // header, RAM, DSP registers, extra RAM
constexpr std::size_t kDspRegisters = 0x10100;

void put(std::string& bytes, std::size_t offset, std::string_view text) {
    bytes.replace(offset, text.size(), text);
}

} // namespace

std::string spcFile(const WrittenTag& tag) {
    std::string bytes(kFileSize, '\0');
    put(bytes, 0x00, "SNES-SPC700 Sound File Data v0.30");
    put(bytes, 0x21, "\x1A\x1A");
    bytes[0x23] = tag.present ? '\x1A' : '\x1B'; // 26: the header holds an ID666 tag
    bytes[0x24] = 30;                            // minor version
    // The SPC700's registers: PC 0x0400, SP 0xEF.
    bytes[0x25] = '\x00';
    bytes[0x26] = '\x04';
    bytes[0x2B] = '\xEF';
    if (tag.present) {
        put(bytes, 0x2E, "Test song");
        put(bytes, 0x4E, "Test game");
        put(bytes, 0x6E, "Velquist");
        put(bytes, 0x9E, "12/13/2026");
        if (tag.binaryLength) {
            bytes[0xA9] = static_cast<char>(*tag.binaryLength & 0xFF);
            bytes[0xAA] = static_cast<char>((*tag.binaryLength >> 8) & 0xFF);
        } else {
            put(bytes, 0xA9, tag.lengthText.substr(0, 3));
        }
        // The fade in milliseconds, in the same form as the length.
        if (tag.binaryLength) {
            const int fade = std::stoi(tag.fadeText);
            for (int k = 0; k < 4; ++k) {
                bytes[0xAC + static_cast<std::size_t>(k)] =
                    static_cast<char>((fade >> (8 * k)) & 0xFF);
            }
        } else {
            put(bytes, 0xAC, tag.fadeText.substr(0, 5));
        }
        put(bytes, 0xB1, "Test composer");
    }
    // A little program at 0x0400 (an endless loop) and the DSP's main volumes.
    put(bytes, 0x100 + 0x0400, "\x2F\xFE");
    bytes[kDspRegisters + 0x0C] = '\x7F';
    bytes[kDspRegisters + 0x1C] = '\x7F';
    return bytes;
}

std::string spcFileOfSeconds(int seconds, int fadeMs) {
    const std::string text = std::to_string(seconds);
    const std::string fade = std::to_string(fadeMs);
    return spcFile({true, std::string(3 - text.size(), '0') + text, std::nullopt,
                    std::string(5 - fade.size(), '0') + fade});
}

} // namespace velquist::test
