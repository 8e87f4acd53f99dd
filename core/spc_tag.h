#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velquist {

// What an SPC file's tags say of how long to play it: the play length, then the fade-out
// after it, in milliseconds. The extended tag's items win where they can be read; otherwise
// the ID666 tag's fields, in its text or its binary form, told apart once for both.
struct SpcTag {
    std::optional<std::uint32_t> lengthMs; // nothing when no tag gives one
    std::optional<std::uint32_t> fadeMs;   // nothing when no tag gives one
    friend bool operator==(const SpcTag&, const SpcTag&) = default;
};

// The tags of the SPC file whose first bytes are `file`: nothing when it has no SPC header (a
// signature and a tag flag), or is shorter than that header. A tag that cannot be read (no
// ID666 tag by the flag, fields that are neither form, an extended tag cut short) gives what
// it can.
std::optional<SpcTag> readSpcTag(std::string_view file);

// How many bytes of a file its tags can occupy: the header, the sound image, and an extended
// tag of up to 64 KiB. Reading that much of a file is enough for readSpcTag.
inline constexpr std::size_t kSpcTagBytes = 0x10200 + 8 + 0x10000;

// The fade length alone: nothing when the file has no tag that gives one.
std::optional<std::uint32_t> spcFadeLength(std::string_view file);

// The time an entry plays when its file's tag gives no length.
inline constexpr int kUntaggedEntrySeconds = 150;

// The longest time a list can hold: three digits.
inline constexpr int kLongestEntrySeconds = 999;

// How long an entry plays, in whole seconds.
struct PlayTime {
    int seconds = 0;      // what the list says: 1 to 999
    long long wanted = 0; // the time asked for before the cap (may pass 999)
    bool capped = false;  // `wanted` was past 999, so `seconds` is 999
};

// The time of an entry whose file plays `playedMs` milliseconds (its tag's length, with the
// fade where it is played; nothing, or 0 or less, when the tag gives no length): rounded up
// to whole seconds, plus `addSeconds`; for a file without a length, `untaggedSeconds` plus
// `addSeconds`. Past 999 seconds it is 999.
PlayTime playTime(std::optional<long long> playedMs, int addSeconds = 0,
                  int untaggedSeconds = kUntaggedEntrySeconds);

// The seconds an entry of a file with this tag plays: its length and its fade, in whole
// seconds rounded up, at least 1 and at most 999 (what a list's three digits hold), as
// playTime gives them. Nothing when the tag gives no length, or a length of 0.
std::optional<int> spcEntrySeconds(const SpcTag& tag);

} // namespace velquist
