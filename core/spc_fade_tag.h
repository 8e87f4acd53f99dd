#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velquist {

// How long an SPC file asks to fade out after its play length, in milliseconds, as its
// ID666 tag says: the extended tag's fade item where there is one, else the fade field of
// the text or binary tag. Nothing when the file carries no tag that can be read: no tag,
// a file shorter than its header, a fade field that is neither form.
std::optional<std::uint32_t> spcFadeLength(std::string_view file);

} // namespace velquist
