#pragma once

#include "form/window_platform.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace velquist::win32 {

/// The window's services (message boxes, the Open dialog and the play clock `Timer1`), done
/// with the Windows API. The Open dialog first shows the current directory of the
/// `SystemServices` it is given.
class Win32Platform : public WindowPlatform {
public:
    /// The id of the play clock's timer on the window.
    static constexpr UINT_PTR kClockTimer = 1;

    /// `system` must outlive the platform. `showCurrentState` runs before a message box or
    /// the dialog opens, so the user sees what the handler has set so far.
    Win32Platform(SystemServices& system, std::function<void()> showCurrentState)
        : WindowPlatform(std::move(showCurrentState)), system_(system) {}

    /// The window that owns the message boxes and the dialog and receives the clock's ticks.
    void setWindow(HWND window) { window_ = window; }

    void setClockRunning(bool on) override;

protected:
    // The window's services, done with the Windows API.
    void showMessageBox(const std::string& text, MessageStyle style) override;
    std::optional<std::string> showOpenDialog(const std::string& title,
                                              const std::string& filterName,
                                              const std::string& pattern) override;

private:
    SystemServices& system_;
    HWND window_ = nullptr;
};

} // namespace velquist::win32
