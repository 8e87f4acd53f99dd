#include "core/list_text.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace velquist {

std::size_t occurrencesOf(std::string_view bytes, char byte) {
    // A list has a comma or a line end every few bytes, where a memchr call per occurrence
    // spends its time starting up. Instead the bytes are tallied a block at a time into a
    // byte-sized count per lane, a loop that compilers turn into vector compares; a lane
    // holds at most 255, so the lanes are added up after at most 255 blocks.
    constexpr std::size_t kLanes = 64;
    constexpr std::size_t kMostBlocks = 255;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto wanted = static_cast<unsigned char>(byte);
    std::size_t count = 0;
    std::size_t i = 0;
    while (bytes.size() - i >= kLanes) {
        const std::size_t blocks = std::min((bytes.size() - i) / kLanes, kMostBlocks);
        std::array<unsigned char, kLanes> lanes{};
        for (std::size_t block = 0; block < blocks; ++block, i += kLanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                lanes[lane] = static_cast<unsigned char>(lanes[lane] + (p[i + lane] == wanted));
            }
        }
        for (const unsigned char tally : lanes) {
            count += tally;
        }
    }
    for (; i < bytes.size(); ++i) {
        count += p[i] == wanted ? 1 : 0;
    }
    return count;
}

std::size_t ListText::occurrencesOf(char c) const {
    return narrow_ ? velquist::occurrencesOf(latin1_, c)
                   : static_cast<std::size_t>(
                         std::count(wide_.begin(), wide_.end(), static_cast<char32_t>(c)));
}

ListText::ListText(std::u32string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x100; })) {
        latin1_.resize(text.size());
        std::transform(text.begin(), text.end(), latin1_.begin(),
                       [](char32_t c) { return static_cast<char>(c); });
    } else {
        narrow_ = false;
        wide_ = text;
    }
}

ListText ListText::fromLatin1(std::string latin1) {
    ListText text;
    text.latin1_ = std::move(latin1);
    return text;
}

ListText ListText::fromCodePoints(std::u32string codePoints) {
    ListText text;
    text.narrow_ = false;
    text.wide_ = std::move(codePoints);
    return text;
}

std::u32string ListText::substr(std::size_t position, std::size_t count) const {
    return visit([&](auto text) {
        const auto part = text.substr(std::min(position, text.size()), count);
        std::u32string out(part.size(), U'\0');
        std::transform(part.begin(), part.end(), out.begin(), [](auto c) {
            return static_cast<char32_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c));
        });
        return out;
    });
}

bool operator==(const ListText& a, std::u32string_view b) {
    return a.size() == b.size() && a.visit([&](auto text) {
        return std::equal(text.begin(), text.end(), b.begin(), [](auto x, char32_t y) {
            return static_cast<char32_t>(static_cast<std::make_unsigned_t<decltype(x)>>(x)) == y;
        });
    });
}

bool operator==(const ListText& a, const ListText& b) {
    return a == std::u32string_view(b.substr(0));
}

} // namespace velquist
