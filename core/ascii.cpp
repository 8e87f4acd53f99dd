/*
 * Compares texts with ASCII capitals folded, and builds the suffix and ".spc" tests on that
 * comparison.
 */
#include "core/ascii.h"

#include <algorithm>

namespace velquist {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, since std::equal reads as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

bool hasSpcExtension(std::string_view name) {
    return endsWithIgnoringAsciiCase(name, ".spc");
}

} // namespace velquist
