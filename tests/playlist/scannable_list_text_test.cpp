// Hand-written lines made scannable, against the plainest reading of the rule: random texts
// built from the pieces that matter (commas, digits, blanks, line ends, letters, characters
// one byte and four bytes wide), and lists already in the form the scanner reads.

#include "playlist/scannable_list_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {
namespace {

constexpr std::size_t kPrefixLength = 5;

struct PlainReading {
    std::u32string text;
    std::vector<std::size_t> givenLines; // for each line of `text`, its line as written
};

bool allOf(std::u32string_view text, std::u32string_view characters) {
    return text.find_first_not_of(characters) == std::u32string_view::npos;
}

// Line by line, as the rule is written: blank lines go; a line with one comma and one to
// three digits with blanks around them after it, but not three characters, gets DDD.
PlainReading plainReading(const std::u32string& text) {
    PlainReading plain{text.substr(0, kPrefixLength), {}};
    std::u32string rest = text.substr(kPrefixLength);
    for (std::size_t number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find(U"\r\n");
        std::u32string line = rest.substr(0, end);
        const std::u32string lineEnd = end == std::u32string::npos ? U"" : U"\r\n";
        rest = end == std::u32string::npos ? U"" : rest.substr(end + 2);
        if (allOf(line, U" \t")) {
            continue;
        }
        const std::size_t comma = line.find(U',');
        if (std::count(line.begin(), line.end(), U',') == 1 && line.size() - comma - 1 != 3) {
            const std::u32string time = line.substr(comma + 1);
            const std::size_t first = time.find_first_not_of(U" \t");
            const std::size_t last = time.find_last_not_of(U" \t");
            const std::u32string digits =
                first == std::u32string::npos ? U"" : time.substr(first, last + 1 - first);
            if (!digits.empty() && digits.size() <= 3 && allOf(digits, U"0123456789")) {
                line.resize(comma + 1);
                line.append(3 - digits.size(), U'0').append(digits);
            }
        }
        plain.text += line + lineEnd;
        plain.givenLines.push_back(number);
    }
    return plain;
}

std::u32string randomText(std::mt19937& random, const std::vector<std::u32string_view>& pieces,
                          unsigned most) {
    std::u32string text = U"xxxxx";
    for (int n = static_cast<int>(random() % most); n > 0; --n) {
        text += pieces[random() % pieces.size()];
    }
    return text;
}

TEST(ScannableListText, ReadsRandomTextsAsThePlainReadingDoes) {
    const std::vector<std::u32string_view> pieces = {
        U"a.spc", U",",    U"1", U"23",     U"456",    U"7890", U" ",   U"\t",
        U"\r\n",  U"\r\n", U"x", U"\u00E9", U"\u266A", U",120", U",05", U"\r\n\r\n"};
    std::mt19937 random(20260301);
    for (int round = 0; round < 20000; ++round) {
        // Now and then a text long enough to be checked a block of 64 characters at a time.
        const std::u32string text = randomText(random, pieces, round % 8 == 0 ? 400 : 40);
        const PlainReading plain = plainReading(text);
        const ScannableListText lines = scannableListText(ListText(text), kPrefixLength);
        ASSERT_TRUE(lines.text == plain.text) << ::testing::PrintToString(text);
        // Kept whole only when something changed, and every line leads back to its own.
        ASSERT_EQ(lines.changed, plain.text != text);
        ASSERT_EQ(lines.given == text, lines.changed);
        for (std::size_t line = 1; line <= plain.givenLines.size(); ++line) {
            ASSERT_EQ(lines.givenLine(line), plain.givenLines[line - 1])
                << "line " << line << " of " << ::testing::PrintToString(text);
        }
    }
}

// A list whose every line has three characters after its comma (and a line of two commas now
// and then) is the scanner's own form: it is given back as it was, untouched.
TEST(ScannableListText, ListsInTheScannersFormStayAsTheyAre) {
    const std::vector<std::u32string_view> names = {U"a.spc",     U"sub\\b.spc", U"\u266A.spc",
                                                    U"Caf\u00E9", U"",           U" x "};
    const std::vector<std::u32string_view> times = {U"120", U"005",   U" 3 ", U"1 2",
                                                    U"abc", U"\t9\t", U",,,", U"1,0"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::u32string text = U"xxxxx";
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            if (random() % 8 == 0) {
                text += U"a note, not an entry";
            } else {
                text += names[random() % names.size()];
                text += U",";
                text += times[random() % times.size()];
            }
            text += U"\r\n";
        }
        const ScannableListText lines = scannableListText(ListText(text), kPrefixLength);
        ASSERT_FALSE(lines.changed) << ::testing::PrintToString(text);
        ASSERT_TRUE(lines.text == text);
        ASSERT_TRUE(lines.given.empty());
        ASSERT_EQ(lines.givenLine(3), 3U);
    }
}

} // namespace
} // namespace velquist
