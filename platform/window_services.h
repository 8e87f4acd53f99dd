#pragma once

// What the logic asks of the program's own window.

#include "platform/platform_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

// Services of the program's window and its toolkit.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    // A modal message box titled with the program's name; returns when the user closes it.
    virtual void showMessage(const std::string& text, MessageStyle style) = 0;

    // The modal Open dialog: `title` in its caption, the file types `filters`, the first one
    // chosen as it opens, first showing the current directory. Under the first type a typed
    // name comes back unchecked, whether a file exists there or not; several files may be
    // chosen at once. Returns the chosen files' full paths, in order; none on Cancel.
    virtual std::vector<std::string> chooseFilesToOpen(const std::string& title,
                                                       const std::vector<FileFilter>& filters) = 0;

    // Switches the one-second play clock. Switching it on (also when it runs) starts a
    // fresh one-second period.
    virtual void setClockRunning(bool on) = 0;

    // Holds the running play clock where it is (the entry is paused): no tick comes until it
    // is released. Returns the milliseconds of the current second already counted (0 to 999).
    virtual std::uint32_t holdClock() = 0;
    // Releases the held clock: the next tick comes after the rest of the second it held, then
    // one each second. Switching the clock on or off forgets a hold.
    virtual void releaseClock() = 0;
};

} // namespace velquist
