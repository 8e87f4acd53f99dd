#pragma once

#include "platform/window_services.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace velquist {

// The window's services as the logic sees them, with its messages held while work that may
// give many of them runs (lists opened together, commands run one after another): they are
// collected and shown as one box when the work is done. Everything else goes to the window.
//
// The box holds the texts one after another, a blank line between them, each text once, in
// the order they came; past kLinesShown lines a last line says how many texts were left out.
// A text that comes alone is shown exactly as it is. The box is a warning when any text was.
class HeldMessages : public WindowServices {
public:
    // The most lines a box of collected texts shows before it only counts the rest.
    static constexpr std::size_t kLinesShown = 20;

    // `window` must outlive the object.
    explicit HeldMessages(WindowServices& window) : window_(window) {}

    // Holds messages until the matching release. Holds nest.
    void hold() { ++holds_; }
    // Ends a hold. The last one shows what was collected, unless `keepCollected`: then the
    // texts wait for the end of a later hold, or go with the next message that comes while
    // nothing holds them.
    void release(bool keepCollected = false);

    void showMessage(const std::string& text, MessageStyle style) override;
    std::vector<std::string> chooseFilesToOpen(const std::string& title,
                                               const std::vector<FileFilter>& filters) override {
        return window_.chooseFilesToOpen(title, filters);
    }
    void setClockRunning(bool on) override { window_.setClockRunning(on); }
    std::uint32_t holdClock() override { return window_.holdClock(); }
    void releaseClock() override { window_.releaseClock(); }

private:
    void collect(const std::string& text, MessageStyle style);
    void showCollected();

    WindowServices& window_;
    int holds_ = 0;
    std::unordered_set<std::string> seen_; // every text collected, to take each once
    std::vector<std::string> shown_;       // the texts the box shows, in order
    std::size_t linesShown_ = 0;
    std::size_t leftOut_ = 0; // texts past the lines shown
    bool warning_ = false;
};

} // namespace velquist
