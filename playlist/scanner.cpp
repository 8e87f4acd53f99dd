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

// Passes that take one more character each, end on no comma and find the countdown at rest
// change nothing but txtCount and txtTotal. Skips all of them up to (not including) the
// next pass that ends on a comma or takes the whole text.
void skipPlainPasses(WorkingState& state, std::u32string_view text) {
    if (state.txtTimeCount != 5 || state.txtTotal < 1 ||
        static_cast<std::size_t>(state.txtTotal) >= text.size()) {
        return;
    }
    // The next pass ends on index txtTotal - 1.
    const auto first = static_cast<std::size_t>(state.txtTotal - 1);
    std::size_t stop = text.find(U',', first);
    if (stop == std::u32string_view::npos) {
        stop = text.size() - 1;
    }
    const auto skipped = static_cast<std::int64_t>(stop - first);
    if (skipped == 0) {
        return;
    }
    state.txtCount += skipped;
    state.txtTotal += skipped;
    state.loadLength = stop;
}

void captureTime(WorkingState& state, std::u32string_view load, ScanResult& result) {
    const std::size_t start = load.size() - std::min<std::size_t>(5, load.size());
    const std::u32string_view time = load.substr(start, 3);
    if (!state.cmbTime.append(toUtf8(time))) {
        result.listFull = true;
    }
}

// Step 5: the last character taken is a comma. False when the scan fails here.
bool takeName(WorkingState& state, std::u32string_view load, ScanResult& result) {
    const std::size_t tailLength =
        std::min(static_cast<std::size_t>(std::max<std::int64_t>(state.txtCount, 0)), load.size());
    // The tail without its comma must hold the five characters that precede every name.
    if (tailLength < 1 + 5) {
        return false;
    }
    const std::size_t nameStart = load.size() - tailLength + 5;
    const std::u32string_view name = load.substr(nameStart, load.size() - 1 - nameStart);
    if (!state.cmbSpc.append(toUtf8(name))) {
        result.listFull = true;
    }
    state.txtTimeCount = 4;
    state.txtCount = 0;
    return true;
}

} // namespace

ScanResult Command1_Click(WorkingState& state) {
    ScanResult result;
    const std::u32string_view text = state.txtSpc;
    do {
        skipPlainPasses(state, text);

        state.loadLength = takenBy(state.txtTotal, text.size());
        const std::u32string_view load = text.substr(0, state.loadLength);
        ++state.txtCount;
        ++state.txtTotal;

        if (state.txtTimeCount >= 1 && state.txtTimeCount <= 4) {
            --state.txtTimeCount;
        } else if (state.txtTimeCount == 0) {
            captureTime(state, load, result);
            state.txtTimeCount = 5;
        }

        if (!load.empty() && load.back() == U',' && !takeName(state, load, result)) {
            result.failed = true;
            result.failingComma = load.size();
            return result;
        }
    } while (state.loadLength != text.size());
    return result;
}

} // namespace velquist
