#include "ui/qt/text_widths.h"

#include <QString>

#include <cmath>
#include <limits>

namespace velquist {

namespace {

constexpr std::size_t kAscii = 128;
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// The next character of `text` from `at` when it is one the pair widths hold (printable
// ASCII, or Latin-1 and Latin Extended up to U+02FF: two UTF-8 bytes); else 0. Combining
// marks start at U+0300; the soft hyphen shows only where a line breaks.
char32_t nextLatin(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead >= 0x20 && lead != 0x7f ? lead : 0;
    }
    if (lead < 0xc2 || lead > 0xcb || at + 1 >= text.size()) {
        return 0;
    }
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if ((trail & 0xc0) != 0x80) {
        return 0;
    }
    const char32_t c = (char32_t{lead & 0x1fu} << 6) | (trail & 0x3fu);
    at += 2;
    return c >= 0xa0 && c != 0xad ? c : 0;
}

QString textOf(std::initializer_list<char32_t> characters) {
    QString text;
    for (char32_t c : characters) {
        text += QChar(static_cast<char16_t>(c));
    }
    return text;
}

} // namespace

TextWidths::TextWidths(const QFont& font)
    : font_(font), metrics_(font), asciiAdvances_(kAscii, kUnknown),
      asciiSteps_(kAscii * kAscii, kUnknown) {}

double TextWidths::shaped(const QString& text) const {
    return metrics_.horizontalAdvance(text);
}

double TextWidths::advance(char32_t c) {
    if (c < kAscii) {
        double& known = asciiAdvances_[c];
        if (std::isnan(known)) {
            known = shaped(textOf({c}));
        }
        return known;
    }
    const auto found = advances_.find(c);
    if (found != advances_.end()) {
        return found->second;
    }
    return advances_[c] = shaped(textOf({c}));
}

double TextWidths::step(char32_t before, char32_t c) {
    if (before < kAscii && c < kAscii) {
        double& known = asciiSteps_[before * kAscii + c];
        if (std::isnan(known)) {
            known = shaped(textOf({before, c})) - advance(before);
        }
        return known;
    }
    const std::uint64_t key = (std::uint64_t{before} << 32) | c;
    const auto found = steps_.find(key);
    if (found != steps_.end()) {
        return found->second;
    }
    return steps_[key] = shaped(textOf({before, c})) - advance(before);
}

int TextWidths::width(std::string_view utf8) {
    const auto shapedWhole = [&] {
        return static_cast<int>(
            std::ceil(shaped(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))));
    };
    double sum = 0;
    char32_t before = 0;
    bool joined = false; // the pair before this character is kerned or a ligature
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = nextLatin(utf8, at);
        if (c == 0) {
            return shapedWhole();
        }
        if (before == 0) {
            sum += advance(c);
        } else {
            const double next = step(before, c);
            const bool joins = std::abs(next - advance(c)) > 1e-6;
            // Two such pairs in a row may be one ligature of three ("ffi", "ffl"), whose width
            // is not that of its pairs.
            if (joins && joined) {
                return shapedWhole();
            }
            joined = joins;
            sum += next;
        }
        before = c;
    }
    // The pieces add up in floating point: a sliver over a whole pixel is rounding, not width.
    return static_cast<int>(std::ceil(sum - 1e-3));
}

} // namespace velquist
