#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velquist {

// How many times `byte` occurs in `bytes`.
std::size_t occurrencesOf(std::string_view bytes, char byte);

// The list text the scanner walks, as code points. While every code point fits in a byte
// (Latin-1, which covers nearly every list) it is held one byte a character, otherwise four:
// a long list then takes a quarter of the memory, and the scanner finds commas with memchr.
class ListText {
public:
    ListText() = default;
    ListText(std::u32string_view text); // NOLINT(google-explicit-constructor): a text is a text
    ListText& operator=(std::u32string_view text) { return *this = ListText(text); }

    // Takes `latin1` as it is: each byte is the code point of the same value.
    static ListText fromLatin1(std::string latin1);
    static ListText fromCodePoints(std::u32string codePoints);

    std::size_t size() const { return narrow_ ? latin1_.size() : wide_.size(); }
    bool empty() const { return size() == 0; }

    // The code points from `position`, at most `count` of them.
    std::u32string substr(std::size_t position, std::size_t count = std::u32string::npos) const;

    // How many times the ASCII character `c` occurs in the text.
    std::size_t occurrencesOf(char c) const;

    // Calls `f` with the text as a std::string_view of Latin-1 bytes or a std::u32string_view.
    template <class F> decltype(auto) visit(F&& f) const {
        return narrow_ ? f(std::string_view(latin1_)) : f(std::u32string_view(wide_));
    }

    friend bool operator==(const ListText& a, const ListText& b);
    friend bool operator==(const ListText& a, std::u32string_view b);

private:
    bool narrow_ = true;
    std::string latin1_;
    std::u32string wide_;
};

} // namespace velquist
