/*
 * Builds SPC files in memory for tests. The constructor lays down a zero-filled image of
 * kSpcImageSize bytes with the signature and a flag byte. Each chainable setter writes at fixed
 * offsets through put, which grows the buffer when a write runs past its end. The free functions
 * build extended tag items, each a 4-byte header plus data padded to a multiple of 4; tests join
 * these and hand them to extendedTag.
 */
#include "tests/support/spc_image.h"

namespace velquist::test {

SpcImage::SpcImage(char flag) : bytes_(kSpcImageSize, '\0') {
    put(0x00, "SNES-SPC700 Sound File Data v0.30");
    put(0x21, "\x1A\x1A");
    bytes_[0x23] = flag;
    bytes_[0x24] = 30;
}

SpcImage& SpcImage::put(std::size_t offset, std::string_view data) {
    // Growing on demand lets extendedTag write after the image: 4 bytes at 0x10200 make the size
    // 0x10204, with any gap filled with zeros.
    if (bytes_.size() < offset + data.size()) {
        bytes_.resize(offset + data.size(), '\0');
    }
    bytes_.replace(offset, data.size(), data);
    return *this;
}

SpcImage& SpcImage::putLittleEndian(std::size_t offset, std::uint32_t value, std::size_t width) {
    std::string data;
    // Low byte first: 0x1234 at width 2 gives 0x34 then 0x12.
    for (std::size_t k = 0; k < width; ++k) {
        data += static_cast<char>((value >> (8 * k)) & 0xFF);
    }
    return put(offset, data);
}

SpcImage& SpcImage::textTag(std::string_view seconds, std::string_view fade,
                            std::string_view date) {
    return put(0x9E, date).put(0xA9, seconds).put(0xAC, fade);
}

SpcImage& SpcImage::binaryTag(std::uint32_t seconds, std::uint32_t fade, int day, int month,
                              std::uint32_t year) {
    putLittleEndian(0x9E, static_cast<std::uint32_t>(day), 1);
    putLittleEndian(0x9F, static_cast<std::uint32_t>(month), 1);
    putLittleEndian(0xA0, year, 2);
    // Three bytes hold at most 0xFFFFFF, the value the LongestBinaryLength case writes.
    putLittleEndian(0xA9, seconds, 3);
    return putLittleEndian(0xAC, fade, 4);
}

SpcImage& SpcImage::extendedTag(std::string_view items, std::optional<std::uint32_t> chunkSize) {
    put(kSpcImageSize, "xid6");
    // A given chunk size may differ from the bytes that follow, so a test can state a size the
    // items do not match.
    putLittleEndian(kSpcImageSize + 4, chunkSize.value_or(static_cast<std::uint32_t>(items.size())),
                    4);
    return put(kSpcImageSize + 8, items);
}

SpcImage& SpcImage::cut(std::size_t size) {
    // May shrink below the header, as ShorterThanItsHeader does with 0xFF.
    bytes_.resize(size);
    return *this;
}

std::string itemHeader(std::uint8_t id, std::uint8_t type, std::uint16_t length) {
    return {static_cast<char>(id), static_cast<char>(type), static_cast<char>(length & 0xFF),
            static_cast<char>(length >> 8)};
}

std::string item(std::uint8_t id, std::uint8_t type, std::string_view data) {
    // The length field counts the data before padding, and the cast keeps only its low 16 bits.
    std::string bytes = itemHeader(id, type, static_cast<std::uint16_t>(data.size()));
    bytes += data;
    // Rounds up to a multiple of 4: a 4-byte header with 5 data bytes makes 9 bytes, padded to 12.
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    return bytes;
}

std::string integerData(std::uint32_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                       static_cast<char>((value >> 16) & 0xFF),
                       static_cast<char>((value >> 24) & 0xFF)};
}

std::string fadeItem(std::uint32_t ticks) {
    return item(0x33, 4, integerData(ticks));
}

std::string timingItem(std::uint8_t id, std::int64_t ms) {
    // Milliseconds become ticks at 64 per ms: 2000 gives 128000, and -1000 gives -64000, which
    // wraps to 4294903296 as a uint32.
    return item(id, 4, integerData(static_cast<std::uint32_t>(ms * 64)));
}

} // namespace velquist::test
