#include "playlist/scanner.h"

#include "core/utf8.h"

#include <algorithm>
#include <string_view>

namespace velquist {
namespace {

// The number of characters a pass that was asked for `total` takes from a text of `size`.
std::size_t takenBy(std::int64_t total, std::size_t size) {
    if (total <= 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(total), size);
}

// A pass that takes one more character, ends on no comma and finds the countdown either at
// rest or still counting (4 to 1) changes nothing but txtCount, txtTotal and the countdown.
// Skips all such passes in one step, up to (not including) the next pass that ends on a
// comma, takes the whole text, or captures a time.
template <class Text> void skipPlainPasses(WorkingState& state, Text text) {
    const bool counting = state.txtTimeCount >= 1 && state.txtTimeCount <= 4;
    const bool atRest = state.txtTimeCount < 0 || state.txtTimeCount > 4;
    if (!(counting || atRest) || state.txtTotal < 1 ||
        static_cast<std::size_t>(state.txtTotal) >= text.size()) {
        return;
    }
    // The next pass ends on index txtTotal - 1.
    const auto first = static_cast<std::size_t>(state.txtTotal - 1);
    std::size_t stop = text.find(',', first);
    if (stop == Text::npos) {
        stop = text.size() - 1;
    }
    auto skipped = static_cast<std::int64_t>(stop - first);
    if (counting) {
        skipped = std::min(skipped, state.txtTimeCount);
        state.txtTimeCount -= skipped;
    }
    if (skipped == 0) {
        return;
    }
    state.txtCount += skipped;
    state.txtTotal += skipped;
    state.loadLength = first + static_cast<std::size_t>(skipped);
}

// Appends a piece of the list text to a list, as UTF-8. Plain ASCII is UTF-8 already.
bool appendItem(EntryList& list, std::string_view latin1) {
    if (list.full()) {
        return false; // nothing to convert for
    }
    const bool ascii =
        std::none_of(latin1.begin(), latin1.end(), [](char c) { return (c & 0x80) != 0; });
    return ascii ? list.append(latin1) : list.append(toUtf8(latin1));
}

bool appendItem(EntryList& list, std::u32string_view text) {
    return !list.full() && list.append(toUtf8(text));
}

template <class Text> void captureTime(WorkingState& state, Text load, ScanResult& result) {
    const std::size_t start = load.size() - std::min<std::size_t>(5, load.size());
    const Text time = load.substr(start, 3);
    if (!appendItem(state.cmbTime, time)) {
        result.listFull = true;
    }
}

// Step 5: the last character taken is a comma. False when the scan fails here.
template <class Text> bool takeName(WorkingState& state, Text load, ScanResult& result) {
    const std::size_t tailLength =
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(state.txtCount, 0)), load.size());
    // The tail without its comma must hold the five characters that precede every name.
    if (tailLength < 1 + 5) {
        return false;
    }
    const std::size_t nameStart = load.size() - tailLength + 5;
    const Text name = load.substr(nameStart, load.size() - 1 - nameStart);
    if (!appendItem(state.cmbSpc, name)) {
        result.listFull = true;
    }
    state.txtTimeCount = 4;
    state.txtCount = 0;
    return true;
}

template <class Text> ScanResult scan(WorkingState& state, Text text) {
    ScanResult result;
    do {
        skipPlainPasses(state, text);

        state.loadLength = takenBy(state.txtTotal, text.size());
        const Text load = text.substr(0, state.loadLength);
        ++state.txtCount;
        ++state.txtTotal;

        if (state.txtTimeCount >= 1 && state.txtTimeCount <= 4) {
            --state.txtTimeCount;
        } else if (state.txtTimeCount == 0) {
            captureTime(state, load, result);
            state.txtTimeCount = kTimeCountAtRest;
        }

        if (!load.empty() && load.back() == ',' && !takeName(state, load, result)) {
            result.failed = true;
            result.failingComma = load.size();
            return result;
        }
    } while (state.loadLength != text.size());
    return result;
}

} // namespace

ScanResult Command1_Click(WorkingState& state) {
    // The fields hold the scan's whole position; the text may be held either way.
    return state.txtSpc.visit([&state](auto text) { return scan(state, text); });
}

} // namespace velquist
