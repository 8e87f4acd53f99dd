#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velquist {

// Appends the UTF-8 form of the code points in `text` to `out`.
void appendUtf8(std::string& out, std::u32string_view text);

// The UTF-8 form of `text`.
std::string toUtf8(std::u32string_view text);

// The UTF-8 form of Latin-1 text (each byte the code point of the same value).
std::string toUtf8(std::string_view latin1);

// Decodes the UTF-8 sequence at `bytes[index]` into `decoded`; returns its length in
// bytes, or 0 when it is not well-formed.
std::size_t decodeUtf8Char(std::string_view bytes, std::size_t index, char32_t& decoded);

// The code points of `bytes`, or nothing when they are not well-formed UTF-8 (overlong
// forms, surrogates and values past U+10FFFF are not).
std::optional<std::u32string> decodeUtf8(std::string_view bytes);

} // namespace velquist
