#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velquist {

enum class ByteOrder { LittleEndian, BigEndian };

// The UTF-8 form of UTF-16 `bytes` in `order`, or nothing when they are not well-formed
// (an odd number of bytes, or a surrogate without its partner).
std::optional<std::string> utf16ToUtf8(std::string_view bytes, ByteOrder order);

} // namespace velquist
