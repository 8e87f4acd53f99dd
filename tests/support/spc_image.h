#pragma once

// SPC files written byte by byte for the tests: the header, the ID666 tag in its text or
// binary form, and the extended tag's items after the sound image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquist::test {

constexpr std::size_t kSpcImageSize = 0x10200; // header, RAM, DSP registers, extra RAM

// A whole SPC file of zeros but for its signature and tag flag, with fields poked in.
class SpcImage {
public:
    explicit SpcImage(char flag = 26);

    SpcImage& put(std::size_t offset, std::string_view data);
    SpcImage& putLittleEndian(std::size_t offset, std::uint32_t value, std::size_t width);

    // A text tag: play length, fade and date as they are written.
    SpcImage& textTag(std::string_view seconds, std::string_view fade,
                      std::string_view date = "12/13/2026");

    // A binary tag: the date as day, month and a 16-bit year; the play length in 3 bytes and
    // the fade in 4.
    SpcImage& binaryTag(std::uint32_t seconds, std::uint32_t fade, int day = 13, int month = 12,
                        std::uint32_t year = 2026);

    // The extended tag at its place: "xid6", the chunk size (the items' size unless given),
    // then the items.
    SpcImage& extendedTag(std::string_view items, std::optional<std::uint32_t> chunkSize = {});

    SpcImage& cut(std::size_t size);

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// An extended tag item's header: its id, its type and its 16-bit length field.
std::string itemHeader(std::uint8_t id, std::uint8_t type, std::uint16_t length);
// An item holding `data`, padded to 4.
std::string item(std::uint8_t id, std::uint8_t type, std::string_view data);
// A 32-bit little-endian integer.
std::string integerData(std::uint32_t value);
// The fade item of `ticks` (1/64000 s).
std::string fadeItem(std::uint32_t ticks);
// A timing item (introduction 0x30, loop 0x31, end 0x32, fade 0x33) of `ms` milliseconds.
std::string timingItem(std::uint8_t id, std::int64_t ms);

} // namespace velquist::test
