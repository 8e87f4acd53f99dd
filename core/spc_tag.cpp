#include "core/spc_tag.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velquist {
namespace {

// The header: the signature at 0, then at 0x23 whether an ID666 tag follows (26) or not
// (27). The tag's fields lie within the header's first 0x100 bytes.
constexpr std::string_view kSignature = "SNES-SPC700 Sound File Data";
constexpr std::size_t kTagFlag = 0x23;
constexpr char kHasTag = 26;
constexpr char kHasNoTag = 27;
constexpr std::size_t kHeaderSize = 0x100;

// The ID666 fields the form is told by, and the fade. The text and binary forms place the
// date, play length and fade at the same offsets, in fields of different widths.
constexpr std::size_t kDate = 0x9E;
constexpr std::size_t kDateTextWidth = 11;
constexpr std::size_t kSeconds = 0xA9;
constexpr std::size_t kSecondsTextWidth = 3;
constexpr std::size_t kFade = 0xAC;
constexpr std::size_t kFadeTextWidth = 5;

// The longest fade a binary tag is believed: a little under 17 minutes. Text read as binary
// puts a printable byte (0x20 or more) in the fade's third or fourth byte, which makes 2
// million and more, so this bound turns such a misread down.
constexpr std::uint32_t kLongestBinaryFadeMs = 999'999;

// The extended tag: "xid6" and a chunk size at 0x10200, then its items, each an id, a type,
// a 16-bit length and, unless the type is 0, that many bytes of data padded to 4.
constexpr std::size_t kExtendedTag = 0x10200;
constexpr std::string_view kExtendedSignature = "xid6";
constexpr std::size_t kItemHeaderSize = 4;
// The items that time the song, in ticks of 1/64000 s: its introduction, its loop, played as
// many times as the loop count says (once when it does not), its end (which may be
// negative), and the fade after it. The loop count is a value in the item's length field.
constexpr unsigned char kIntroItem = 0x30;
constexpr unsigned char kLoopItem = 0x31;
constexpr unsigned char kEndItem = 0x32;
constexpr unsigned char kFadeItem = 0x33;
constexpr unsigned char kLoopCountItem = 0x35;
constexpr unsigned char kValueInLength = 0;
constexpr unsigned char kInteger = 4;
constexpr std::uint64_t kTicksPerMs = 64;

std::uint32_t littleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t k = bytes.size(); k > 0; --k) {
        value = (value << 8) | static_cast<unsigned char>(bytes[k - 1]);
    }
    return value;
}

bool isPadding(char c) {
    return c == '\0' || c == ' ';
}

// How much of a text field is its content: the bytes before its trailing NULs and spaces.
std::string_view textContent(std::string_view field) {
    std::size_t end = field.size();
    while (end > 0 && isPadding(field[end - 1])) {
        --end;
    }
    return field.substr(0, end);
}

bool allOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kDigits = "0123456789";

// A text number field: digits, then only NULs or spaces. An empty one reads as 0.
std::optional<std::uint32_t> textNumber(std::string_view field) {
    const std::string_view digits = textContent(field);
    if (!allOf(digits, kDigits)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// A text date such as "12/13/2026": digits and separators, or nothing. A binary date starts
// with its day and month, bytes below 32, so it never passes unless it is all zeros.
bool isTextDate(std::string_view field) {
    const std::string_view date = textContent(field);
    return allOf(date, "0123456789/-.") &&
           (date.empty() || date.find_first_of(kDigits) != std::string_view::npos);
}

// The ID666 tag, in a file whose header says it has one. The file does not say which form
// the tag takes, so it is told by its fields: when the play length and fade fields are both
// text numbers (digits, then NULs or spaces) and the date is a text date or empty, the tag
// is text. Otherwise it is binary, and believed only with a fade up to kLongestBinaryFadeMs;
// past that the tag is neither form and gives nothing.
SpcTag id666Tag(std::string_view file) {
    const std::optional<std::uint32_t> textFade = textNumber(file.substr(kFade, kFadeTextWidth));
    const std::optional<std::uint32_t> textSeconds =
        textNumber(file.substr(kSeconds, kSecondsTextWidth));
    if (textFade && textSeconds && isTextDate(file.substr(kDate, kDateTextWidth))) {
        return {*textSeconds * 1000, textFade};
    }
    const std::uint32_t binaryFade = littleEndian(file.substr(kFade, 4));
    if (binaryFade > kLongestBinaryFadeMs) {
        return {};
    }
    // Three bytes of seconds: up to 16,777,215 s, held at the most milliseconds can say.
    const std::uint64_t seconds = littleEndian(file.substr(kSeconds, 3));
    return {static_cast<std::uint32_t>(std::min<std::uint64_t>(seconds * 1000, UINT32_MAX)),
            binaryFade};
}

std::uint32_t ticksToMs(std::int64_t ticks) {
    const std::int64_t ms = (std::max<std::int64_t>(ticks, 0) + kTicksPerMs / 2) / kTicksPerMs;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(ms, UINT32_MAX));
}

// The extended tag's timing items, the first of each id that is a 4-byte integer (the loop
// count: the first of its id). The walk stops at the end of the chunk or of the file,
// whichever comes first, and at an item that runs past it; an item of another type or length
// is passed over.
SpcTag extendedTag(std::string_view file) {
    if (file.size() < kExtendedTag + 8 ||
        file.substr(kExtendedTag, kExtendedSignature.size()) != kExtendedSignature) {
        return {};
    }
    std::optional<std::uint32_t> intro, loop, end, fade, loopCount;
    const auto takeFirst = [](std::optional<std::uint32_t>& into, std::uint32_t value) {
        if (!into) {
            into = value;
        }
    };
    const std::uint64_t chunkSize = littleEndian(file.substr(kExtendedTag + 4, 4));
    const std::uint64_t begin = kExtendedTag + 8;
    const std::uint64_t chunkEnd = std::min<std::uint64_t>(begin + chunkSize, file.size());
    std::uint64_t at = begin;
    while (at + kItemHeaderSize <= chunkEnd) {
        const auto id = static_cast<unsigned char>(file[at]);
        const auto type = static_cast<unsigned char>(file[at + 1]);
        const auto length = littleEndian(file.substr(at + 2, 2));
        at += kItemHeaderSize;
        if (type == kValueInLength) {
            if (id == kLoopCountItem) {
                takeFirst(loopCount, length & 0xFF);
            }
            continue;
        }
        if (at + length > chunkEnd) {
            break;
        }
        if (type == kInteger && length == 4) {
            const std::uint32_t value = littleEndian(file.substr(at, 4));
            switch (id) {
            case kIntroItem:
                takeFirst(intro, value);
                break;
            case kLoopItem:
                takeFirst(loop, value);
                break;
            case kEndItem:
                takeFirst(end, value);
                break;
            case kFadeItem:
                takeFirst(fade, value);
                break;
            default:
                break;
            }
        }
        at += std::uint64_t{(length + 3) / 4} * 4;
    }
    SpcTag tag;
    if (intro || loop) {
        const std::int64_t ticks = std::int64_t{intro.value_or(0)} +
                                   std::int64_t{loop.value_or(0)} * loopCount.value_or(1) +
                                   std::int64_t{static_cast<std::int32_t>(end.value_or(0))};
        tag.lengthMs = ticksToMs(ticks);
    }
    if (fade) {
        tag.fadeMs = ticksToMs(*fade);
    }
    return tag;
}

} // namespace

// Only a file with the SPC header is read at all: the signature and a tag flag of 26 or 27.
// The extended tag's items win wherever it is, even when the flag says the file has no ID666
// tag, since it is a tag of its own; the ID666 tag is read only when the flag says 26.
std::optional<SpcTag> readSpcTag(std::string_view file) {
    if (file.size() < kHeaderSize || file.substr(0, kSignature.size()) != kSignature ||
        (file[kTagFlag] != kHasTag && file[kTagFlag] != kHasNoTag)) {
        return std::nullopt;
    }
    SpcTag tag = extendedTag(file);
    if (file[kTagFlag] == kHasTag) {
        const SpcTag id666 = id666Tag(file);
        tag.lengthMs = tag.lengthMs ? tag.lengthMs : id666.lengthMs;
        tag.fadeMs = tag.fadeMs ? tag.fadeMs : id666.fadeMs;
    }
    return tag;
}

std::optional<std::uint32_t> spcFadeLength(std::string_view file) {
    const std::optional<SpcTag> tag = readSpcTag(file);
    return tag ? tag->fadeMs : std::nullopt;
}

PlayTime playTime(std::optional<long long> playedMs, int addSeconds, int untaggedSeconds) {
    PlayTime time;
    // A tag that gives no length, or a length of nothing, leaves the default: an entry of 0
    // seconds would never end.
    const bool fromTag = playedMs.has_value() && *playedMs > 0;
    const long long base = fromTag ? (*playedMs + 999) / 1000 : untaggedSeconds;
    time.wanted = base + addSeconds;
    time.capped = time.wanted > kLongestEntrySeconds;
    time.seconds = time.capped ? kLongestEntrySeconds : static_cast<int>(time.wanted);
    return time;
}

std::optional<int> spcEntrySeconds(const SpcTag& tag) {
    if (!tag.lengthMs || *tag.lengthMs == 0) {
        return std::nullopt;
    }
    // Both are 32-bit: their sum fits.
    const long long ms = static_cast<long long>(*tag.lengthMs) + tag.fadeMs.value_or(0);
    return playTime(ms).seconds;
}

} // namespace velquist
