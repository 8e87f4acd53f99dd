/*
 * Defines spcFadeLength to return no value for any bytes it is given.
 */
#include "core/spc_fade_tag.h"

namespace velquist {

std::optional<std::uint32_t> spcFadeLength(std::string_view) {
    return std::nullopt;
}

} // namespace velquist
