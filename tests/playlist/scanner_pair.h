#pragma once

// The real scanner and the reference model side by side: both are fed the same texts, call
// after call, and after every call everything they produced is compared.

#include "core/working_state.h"
#include "playlist/scanner.h"
#include "tests/playlist/reference_scanner.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velquist {

class ScannerPair {
public:
    // Both start from the values the window loads with.
    ScannerPair();

    // Puts the same placeholder items at the front of both models' lists, so that a short
    // text can take a list to its capacity.
    void prefill(std::size_t names, std::size_t times);

    // Runs both scanners over `txtSpc` (the list text with "xxxxx" in front), continuing from
    // where the previous call left them. Returns every way the two results differ, one line
    // each; empty when they agree.
    std::string scanBoth(const std::u32string& txtSpc);

    const WorkingState& state() const { return state_; }
    const ScanResult& lastResult() const { return lastResult_; }
    const reference::ScannerFields& referenceFields() const { return fields_; }
    const reference::ScanOutcome& lastReferenceOutcome() const { return lastOutcome_; }
    // Everything the reference appended so far, placeholders included; it has no capacity.
    const std::vector<std::u32string>& referenceNames() const { return names_; }
    const std::vector<std::u32string>& referenceTimes() const { return times_; }

private:
    WorkingState state_;
    ScanResult lastResult_;
    reference::ScannerFields fields_;
    reference::ScanOutcome lastOutcome_;
    std::vector<std::u32string> names_;
    std::vector<std::u32string> times_;
};

// `text` as UTF-8 with CR and LF spelt out, for messages.
std::string visibleText(std::u32string_view text);

} // namespace velquist
