// Random list texts made of the characters the scanner reacts to, scanned call after call
// like lists opened one after another, with the real scanner held against the reference
// after every call.

#include "tests/playlist/scanner_pair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace velquist {
namespace {

// Texts that mix plain noise with nearly well-formed lines, so that both long names and
// times and the failing short distances between commas come up often.
class ListTextGenerator {
public:
    explicit ListTextGenerator(std::uint32_t seed) : random_(seed) {}

    std::u32string next() {
        std::u32string text;
        const unsigned kind = below(3);
        if (kind == 0) {
            appendNoise(text, below(40));
        } else {
            for (unsigned lines = below(7); lines > 0; --lines) {
                appendLine(text);
            }
            if (kind == 2 && !text.empty()) {
                mutate(text);
            }
        }
        return text;
    }

private:
    static constexpr std::u32string_view kAlphabet = U"abs.pc,,,\r\n\r\n0123456789 \u00e9";
    static constexpr std::u32string_view kNameLetters = U"abcdefgps.\\\u00e9\u03a9 -";

    unsigned below(unsigned bound) { return static_cast<unsigned>(random_() % bound); }

    char32_t anyOf(std::u32string_view letters) { return letters[below(letters.size())]; }

    void appendNoise(std::u32string& text, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            text += anyOf(kAlphabet);
        }
    }

    // name, comma, three digits, line end, now and then with a short time or a lone LF.
    void appendLine(std::u32string& text) {
        for (unsigned i = below(12); i > 0; --i) {
            text += anyOf(kNameLetters);
        }
        text += U',';
        for (unsigned i = below(8) == 0 ? 2 : 3; i > 0; --i) {
            text += static_cast<char32_t>(U'0' + below(10));
        }
        text += below(8) == 0 ? U"\n" : U"\r\n";
    }

    // Drops, inserts or replaces a few characters, or cuts off the end.
    void mutate(std::u32string& text) {
        for (unsigned edits = 1 + below(3); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = below(static_cast<unsigned>(text.size()));
            switch (below(4)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, anyOf(kAlphabet));
                break;
            case 2:
                text[at] = anyOf(kAlphabet);
                break;
            default:
                text.resize(at);
                break;
            }
        }
    }

    std::mt19937 random_;
};

TEST(ScannerRandomTexts, AgreeWithTheReferenceCallAfterCall) {
    constexpr int kSessions = 3000;
    ListTextGenerator generator(20240611);
    int failedCalls = 0;
    int completeCalls = 0;
    int continuedCalls = 0;
    int onePassCalls = 0;
    std::mt19937 callsPerSession(7);

    for (int session = 0; session < kSessions; ++session) {
        ScannerPair pair;
        const int calls = 1 + static_cast<int>(callsPerSession() % 3);
        std::string history;
        for (int call = 0; call < calls; ++call) {
            const std::u32string txtSpc = U"xxxxx" + generator.next();
            history += "\n  call " + std::to_string(call + 1) + ": " + visibleText(txtSpc);
            const bool pastEnd = pair.state().txtTotal >= static_cast<std::int64_t>(txtSpc.size());
            const std::string differences = pair.scanBoth(txtSpc);
            ASSERT_EQ(differences, "") << "session " << session << history;

            (pair.lastResult().failed ? failedCalls : completeCalls) += 1;
            continuedCalls += call > 0 ? 1 : 0;
            onePassCalls += pastEnd ? 1 : 0;
        }
    }
    // The texts must reach every kind of call, or the comparison proves little.
    EXPECT_GT(failedCalls, kSessions / 10);
    EXPECT_GT(completeCalls, kSessions / 10);
    EXPECT_GT(continuedCalls, kSessions / 10);
    EXPECT_GT(onePassCalls, kSessions / 20);
}

} // namespace
} // namespace velquist
