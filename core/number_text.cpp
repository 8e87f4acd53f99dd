/*
 * Formats a 64-bit integer as decimal text with std::to_string.
 */
#include "core/number_text.h"

namespace velquist {

std::string numberText(std::int64_t value) {
    return std::to_string(value);
}

} // namespace velquist
