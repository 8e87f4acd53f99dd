/*
 * Builds list lines in the form the scanner reads: the name, a comma, a zero-padded three-digit
 * time and CR LF.
 */
#include "playlist/list_line.h"

namespace velquist {

std::string threeDigitTime(int seconds) {
    std::string text = "000";
    // Digits are written from the right until seconds reaches zero, so 95 gives "095" and 1234
    // keeps only its last three digits, "234".
    for (int i = 2; i >= 0 && seconds > 0; --i, seconds /= 10) {
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + seconds % 10);
    }
    return text;
}

std::string listLine(std::string_view name, int seconds) {
    std::string line;
    line.reserve(name.size() + 6);
    line.append(name);
    line += ',';
    line += threeDigitTime(seconds);
    line += "\r\n";
    return line;
}

} // namespace velquist
