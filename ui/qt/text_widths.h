#pragma once

#include <QFont>
#include <QFontMetricsF>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquist {

/// The widths of one-line texts in one font, cheap enough to take every item of a full list
/// when a drop-down opens.
///
/// Shaping a text (QFontMetrics::horizontalAdvance) costs microseconds. In Latin script a
/// text's width is its first character's advance plus, for each character after it, the
/// step from the character before (its advance with their kerning), so the widths of the
/// character pairs, each shaped once, give any text's width by addition. A text is shaped
/// whole when it has other characters (combining marks, other scripts, controls), or two
/// kerned or joined pairs in a row, which may be a ligature of three ("ffi").
class TextWidths {
public:
    explicit TextWidths(const QFont& font);

    const QFont& font() const { return font_; }

    /// The width in pixels of the UTF-8 text `utf8` on one line, rounded up: never less than
    /// QFontMetrics(font()).horizontalAdvance of the same text.
    int width(std::string_view utf8);

private:
    double advance(char32_t c);
    double step(char32_t before, char32_t c);
    double shaped(const QString& text) const;

    QFont font_;
    QFontMetricsF metrics_;
    std::vector<double> asciiAdvances_; // by character; NaN until shaped
    std::vector<double> asciiSteps_;    // by pair, before * 128 + after
    std::unordered_map<char32_t, double> advances_;
    std::unordered_map<std::uint64_t, double> steps_;
};

} // namespace velquist
