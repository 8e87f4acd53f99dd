/*
 * Runs the real scanner and the reference model over the same text and reports, one line per
 * difference, where they disagree. The constructor loads the window's starting values, and
 * `prefill` puts identical placeholders into both models. `scanBoth` runs the reference first,
 * then `Command1_Click`, then compares the loaded text, the three counters, both lists, where the
 * call failed, and whether appends were dropped. Fields, counters and lists carry over from call
 * to call, so texts must be scanned in the order the lists are opened.
 */
#include "tests/playlist/scanner_pair.h"

#include "core/number_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace velquist {
namespace {

// CR and LF are spelt out so that each reported difference stays on one line; every other byte is
// copied as it is.
std::string visibleUtf8(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The fast list holds what the reference appended, up to the capacity.
void compareList(const char* name, const EntryList& fast,
                 const std::vector<std::u32string>& reference, std::ostream& out) {
    // The reference keeps every append, so only its first `kCapacity` entries are expected: a
    // reference holding 32,769 names expects a count of 32,767.
    const std::size_t expectedCount = std::min(reference.size(), EntryList::kCapacity);
    if (fast.count() != expectedCount) {
        out << name << " count: scanner " << fast.count() << ", reference " << expectedCount
            << "\n";
    }
    // Only the overlap is walked, so a count mismatch is reported above without indexing past
    // either list.
    const std::size_t common = std::min(fast.count(), expectedCount);
    for (std::size_t i = 0; i < common; ++i) {
        const std::string expected = toUtf8(reference[i]);
        const std::string item(fast.item(static_cast<long long>(i)));
        if (item != expected) {
            out << name << " item " << i << ": scanner \"" << visibleUtf8(item)
                << "\", reference \"" << visibleUtf8(expected) << "\"\n";
            return; // the first difference is enough to find the fault
        }
    }
}

void compareNumber(const char* name, std::int64_t fast, const std::string& reference,
                   std::ostream& out) {
    // The reference keeps its counters as text, so the scanner's number is compared in its text
    // form: 36 must match "36".
    if (numberText(fast) != reference) {
        out << name << ": scanner " << numberText(fast) << ", reference " << reference << "\n";
    }
}

} // namespace

std::string visibleText(std::u32string_view text) {
    return visibleUtf8(toUtf8(text));
}

ScannerPair::ScannerPair() {
    Form_Load(state_);
}

void ScannerPair::prefill(std::size_t names, std::size_t times) {
    for (std::size_t i = 0; i < names; ++i) {
        // Placeholder names cycle through nameA to nameZ.
        const std::u32string item = U"name" + std::u32string(1, U'A' + i % 26);
        state_.cmbSpc.append(toUtf8(item));
        names_.push_back(item);
    }
    for (std::size_t i = 0; i < times; ++i) {
        // Times are three characters, "1", a digit, then "0": for i = 12 the time is "120".
        const std::u32string item = U"1" + std::u32string(1, U'0' + i % 10) + U"0";
        state_.cmbTime.append(toUtf8(item));
        times_.push_back(item);
    }
}

std::string ScannerPair::scanBoth(const std::u32string& txtSpc) {
    // These sizes from before the call decide afterwards whether this call pushed a list past its
    // capacity.
    const std::size_t namesBefore = names_.size();
    const std::size_t timesBefore = times_.size();

    // The reference's appends join the running lists, so `names_` and `times_` hold everything
    // from every call, placeholders included.
    lastOutcome_ = reference::scan(txtSpc, fields_);
    names_.insert(names_.end(), lastOutcome_.names.begin(), lastOutcome_.names.end());
    times_.insert(times_.end(), lastOutcome_.times.begin(), lastOutcome_.times.end());

    state_.txtSpc = txtSpc;
    lastResult_ = Command1_Click(state_);

    std::ostringstream out;
    if (state_.txtLoad() != fields_.txtLoad) {
        out << "txtLoad: scanner \"" << visibleText(state_.txtLoad()) << "\", reference \""
            << visibleText(fields_.txtLoad) << "\"\n";
    }
    compareNumber("txtTotal", state_.txtTotal, fields_.txtTotal, out);
    compareNumber("txtCount", state_.txtCount, fields_.txtCount, out);
    compareNumber("txtTimeCount", state_.txtTimeCount, fields_.txtTimeCount, out);
    compareList("cmbSpc", state_.cmbSpc, names_, out);
    compareList("cmbTime", state_.cmbTime, times_, out);

    if (lastResult_.failed != lastOutcome_.failed ||
        lastResult_.failingComma != lastOutcome_.failingComma) {
        out << "failure: scanner " << lastResult_.failed << " at " << lastResult_.failingComma
            << ", reference " << lastOutcome_.failed << " at " << lastOutcome_.failingComma << "\n";
    }
    // An append is dropped exactly when this call took a list past its capacity.
    const auto overflowed = [](std::size_t before, std::size_t after) {
        // With 32,766 names before and 32,768 after, the bound is max(32,766, 32,767) = 32,767, so
        // this counts as dropped. A list already at 32,768 that gains nothing does not count.
        return after > std::max(before, EntryList::kCapacity);
    };
    const bool dropped =
        overflowed(namesBefore, names_.size()) || overflowed(timesBefore, times_.size());
    if (lastResult_.listFull != dropped) {
        out << "listFull: scanner " << lastResult_.listFull << ", reference dropped " << dropped
            << "\n";
    }
    return out.str();
}

} // namespace velquist
