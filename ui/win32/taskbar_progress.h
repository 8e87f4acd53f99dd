#pragma once

#include "form/now_playing.h"

#include <windows.h>
// windows.h first: the header below builds on its types.
#include <shobjidl.h>

namespace velquist::win32 {

/// The playing entry's progress on the window's taskbar button: the seconds counted over the
/// entry's time, shown as paused while the entry is, and no progress while the clock is
/// stopped or the entry has no time. Where
/// the system has no ITaskbarList3, nothing is shown and nothing fails.
class TaskbarProgress {
public:
    TaskbarProgress() = default;
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;
    ~TaskbarProgress();

    /// The message the system sends to `window` once its taskbar button exists (and again
    /// when the taskbar restarts); the progress is shown from then on.
    static UINT buttonCreatedMessage();

    /// Takes the taskbar for `window` (once it is shown) and shows `now` on its button.
    void start(HWND window, const NowPlaying& now);

    /// The button was made anew: shows `now` on it again.
    void buttonCreated(const NowPlaying& now);

    /// Shows `now` on the button; unchanged progress is not sent again.
    void show(const NowPlaying& now);

private:
    HWND window_ = nullptr;
    ITaskbarList3* taskbar_ = nullptr;
    bool shown_ = false; // something was sent since the button was made
    ULONGLONG done_ = 0;
    ULONGLONG total_ = 0; // 0: no progress
    bool paused_ = false;
};

} // namespace velquist::win32
