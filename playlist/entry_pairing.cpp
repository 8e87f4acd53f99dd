#include "playlist/entry_pairing.h"

#include <algorithm>
#include <string_view>

namespace velquist {
namespace {

// The line (from 1) of the character at `position` (1-based) in the text.
std::size_t lineOfPosition(const ListText& text, std::size_t position) {
    return text.visit([position](auto characters) {
        const auto before = characters.substr(0, position - 1);
        return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    });
}

// How many commas stand before the start of line `line` (from 1).
std::size_t commasBeforeLine(const ListText& text, std::size_t line) {
    return text.visit([line](auto characters) {
        std::size_t commas = 0;
        std::size_t lineNumber = 1;
        for (const auto c : characters) {
            if (c == '\n' && ++lineNumber == line) {
                break;
            }
            commas += c == ',' ? 1 : 0;
        }
        return line <= 1 ? 0 : commas;
    });
}

// The 1-based position of comma `n` (from 1) in the text; 0 when there are fewer.
std::size_t positionOfComma(const ListText& text, std::size_t n) {
    return text.visit([n](auto characters) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (characters[i] == ',' && ++seen == n) {
                return i + 1;
            }
        }
        return std::size_t{0};
    });
}

} // namespace

std::optional<std::size_t> pairScannedEntries(WorkingState& state, ListCounts before,
                                              const ScanResult& scan) {
    // Each list is scanned from its own start, so the scan's k-th name is the one its text's
    // k-th comma ends, and a time is taken only after its name.
    const std::size_t names = state.cmbSpc.count() - before.names;
    const std::size_t times = state.cmbTime.count() - before.times;
    std::size_t kept = std::min(names, times);
    std::optional<std::size_t> failingLine;
    if (scan.failed) {
        failingLine = lineOfPosition(state.txtSpc, scan.failingComma);
        // The failing line adds nothing, even a time taken in the failing pass.
        kept = std::min(kept, commasBeforeLine(state.txtSpc, *failingLine));
    }
    if (kept < names) {
        // The first name dropped is where the list stopped making sense.
        failingLine = lineOfPosition(state.txtSpc, positionOfComma(state.txtSpc, kept + 1));
    }
    state.cmbSpc.dropItemsFrom(before.names + kept);
    state.cmbTime.dropItemsFrom(before.times + kept);
    return failingLine;
}

} // namespace velquist
