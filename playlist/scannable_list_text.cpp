#include "playlist/scannable_list_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velquist {
namespace {

template <class Char> bool isBlank(Char c) {
    return c == ' ' || c == '\t';
}

template <class Char> bool isDigit(Char c) {
    return c >= '0' && c <= '9';
}

// One line of the text: its characters, then its line end (empty for a last line without
// one).
template <class View> struct Line {
    View characters;
    View end;

    std::size_t size() const { return characters.size() + end.size(); }
};

// The line that starts at `start`, which is inside the text.
template <class View> Line<View> lineAt(View text, std::size_t start) {
    const std::size_t lineFeed = text.find('\n', start);
    if (lineFeed == View::npos) {
        return {text.substr(start), View()};
    }
    const std::size_t end =
        lineFeed > start && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
    return {text.substr(start, end - start), text.substr(end, lineFeed + 1 - end)};
}

enum class Fate { Kept, LeftOut, Rewritten };

// What becomes of a line; for a line to be rewritten, `digits` are its time's digits.
template <class View> Fate fateOf(View line, View& digits) {
    // Nearly every line has three characters after its last comma: with one comma that is
    // its time as the scanner reads it, and a line with more commas stays as it is anyway.
    if (line.size() >= 4 && line[line.size() - 4] == ',') {
        return Fate::Kept;
    }
    const std::size_t comma = line.find(',');
    if (comma == View::npos) {
        const bool blank = std::all_of(line.begin(), line.end(), [](auto c) { return isBlank(c); });
        return blank ? Fate::LeftOut : Fate::Kept;
    }
    // Blanks, one to three digits, blanks, to the line end; a second comma is none of them.
    const View time = line.substr(comma + 1);
    std::size_t first = 0;
    while (first < time.size() && isBlank(time[first])) {
        ++first;
    }
    std::size_t last = first;
    while (last < time.size() && isDigit(time[last])) {
        ++last;
    }
    const std::size_t count = last - first;
    while (last < time.size() && isBlank(time[last])) {
        ++last;
    }
    if (last != time.size() || count < 1 || count > 3) {
        return Fate::Kept;
    }
    digits = time.substr(first, count);
    return Fate::Rewritten;
}

// Whether every line feed in [from, to) ends a line already in the scanner's form: CR LF after
// at least four characters of its own line, the fourth from its end a comma. Reads from
// `from - 5` on. A line feed four before another needs no test of its own here: it fails its
// own check, as its CR would stand where the comma must. Free of branches a block at a time,
// which compilers turn into vector compares: a list of 32,767 lines in that form is seen
// through at a few bytes a cycle.
template <class Char> bool plainLineFeeds(const Char* p, std::size_t from, std::size_t to) {
    // Flags a byte wide, so that a vector compares as many characters as it holds bytes.
    const auto is = [](Char c, char wanted) {
        return static_cast<std::uint8_t>(c == static_cast<Char>(wanted));
    };
    const auto strays = [p, is](std::size_t k) {
        const auto notPlain =
            static_cast<std::uint8_t>((is(p[k - 1], '\r') ^ 1U) | is(p[k - 2], '\n') |
                                      is(p[k - 3], '\n') | (is(p[k - 5], ',') ^ 1U));
        return static_cast<std::uint8_t>(is(p[k], '\n') & notPlain);
    };
    constexpr std::size_t kBlock = 64;
    std::size_t i = from;
    for (; to - i >= kBlock; i += kBlock) {
        std::uint8_t stray = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            stray |= strays(i + k);
        }
        if (stray != 0) {
            return false;
        }
    }
    std::uint8_t stray = 0;
    for (; i < to; ++i) {
        stray |= strays(i);
    }
    return stray == 0;
}

// Whether every line already stays as it is, seen without walking the text line by line.
// False may also mean only that the text must be walked.
template <class View> bool everyLineStays(View text, std::size_t prefixLength) {
    constexpr std::size_t kLookBack = 5;
    std::size_t start = std::min(prefixLength, text.size());
    if (start == text.size()) {
        return true;
    }
    // The first line starts after the prefix, which the block check would take as part of it.
    const Line<View> first = lineAt(text, start);
    View digits;
    if (fateOf(first.characters, digits) != Fate::Kept) {
        return false;
    }
    start += first.size();
    if (start < kLookBack) {
        return false;
    }
    // A last line without its line end has no line feed to be checked by.
    const std::size_t lastLineFeed = text.rfind('\n');
    const std::size_t end =
        lastLineFeed == View::npos || lastLineFeed < start ? start : lastLineFeed + 1;
    if (end < text.size() && fateOf(text.substr(end), digits) != Fate::Kept) {
        return false;
    }
    return plainLineFeeds(text.data(), start, end);
}

ListText listTextOf(std::string latin1) {
    return ListText::fromLatin1(std::move(latin1));
}

ListText listTextOf(std::u32string codePoints) {
    return ListText::fromCodePoints(std::move(codePoints));
}

// The text with its lines made scannable, or nothing when every line stays as it is. Lines
// that stay are copied in runs, from the first line that changes on.
template <class View>
std::optional<ListText> withScannableLines(View text, std::size_t prefixLength) {
    if (everyLineStays(text, prefixLength)) {
        return std::nullopt;
    }
    std::basic_string<typename View::value_type> out;
    bool changed = false;
    std::size_t copiedTo = 0;
    for (std::size_t start = std::min(prefixLength, text.size()); start < text.size();) {
        const Line<View> line = lineAt(text, start);
        const std::size_t next = start + line.size();
        View digits;
        const Fate fate = fateOf(line.characters, digits);
        if (fate != Fate::Kept) {
            if (!changed) {
                out.reserve(text.size());
                changed = true;
            }
            out.append(text.substr(copiedTo, start - copiedTo));
            if (fate == Fate::Rewritten) {
                out.append(line.characters.substr(0, line.characters.find(',') + 1));
                out.append(3 - digits.size(), '0');
                out.append(digits);
                out.append(line.end);
            }
            copiedTo = next;
        }
        start = next;
    }
    if (!changed) {
        return std::nullopt;
    }
    out.append(text.substr(copiedTo));
    return listTextOf(std::move(out));
}

} // namespace

ScannableListText scannableListText(ListText text, std::size_t prefixLength) {
    ScannableListText result;
    result.prefixLength = prefixLength;
    std::optional<ListText> rewritten =
        text.visit([prefixLength](auto view) { return withScannableLines(view, prefixLength); });
    if (rewritten) {
        result.text = std::move(*rewritten);
        result.given = std::move(text);
        result.changed = true;
    } else {
        result.text = std::move(text);
    }
    return result;
}

std::size_t ScannableListText::givenLine(std::size_t line) const {
    if (!changed) {
        return line;
    }
    return given.visit([this, line](auto text) {
        std::size_t number = 0;
        std::size_t kept = 0;
        for (std::size_t start = std::min(prefixLength, text.size()); start < text.size();) {
            const auto written = lineAt(text, start);
            start += written.size();
            ++number;
            decltype(written.characters) digits;
            if (fateOf(written.characters, digits) != Fate::LeftOut && ++kept == line) {
                return number;
            }
        }
        return number + (line - kept); // past the last line: not met in a scan
    });
}

} // namespace velquist
