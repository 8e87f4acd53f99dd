#include "core/list_text.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace velquist {

std::size_t occurrencesOf(std::string_view bytes, char byte) {
    // memchr jumps from one to the next far faster than a loop looks at every byte.
    std::size_t count = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while ((p = static_cast<const char*>(
                std::memchr(p, byte, static_cast<std::size_t>(end - p)))) != nullptr) {
        ++count;
        ++p;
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
