#pragma once

#include "form/window_platform.h"
#include "ui/win32/clock_period.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velquist::win32 {

/// The window's services (message boxes, the Open dialog and the play clock `Timer1`), done
/// with the Windows API. The clock is a timer of the window; a pause holds it to the
/// millisecond, measured on the steady clock. The Open dialog first shows the current directory of
/// the `System` it is given, and the window owns that system's launches (WindowPlatform).
class Win32Platform : public WindowPlatform {
public:
    /// The id of the play clock's timer on the window.
    static constexpr UINT_PTR kClockTimer = 1;

    /// `system` must outlive the platform. `showCurrentState` runs before a message box or
    /// the dialog opens, so the user sees what the handler has set so far.
    Win32Platform(System& system, std::function<void()> showCurrentState);

    /// The window that owns the message boxes and the dialog and receives the clock's ticks.
    void setWindow(HWND window) { window_ = window; }

    void setClockRunning(bool on) override;
    std::uint32_t holdClock() override;
    void releaseClock() override;

    /// The clock's timer fired: true when the tick counts a second (the clock is on and not
    /// held). After the rest of a held second, the timer goes back to whole seconds here.
    bool clockTicked();

    /// The system's services on Windows never wait on other programs: a call runs to its end.
    bool await(std::function<void()> call) override {
        call();
        return true;
    }

    /// The window, once made, as an opaque integer.
    std::uint64_t nativeHandle() const override {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window_));
    }

protected:
    // The window's services, done with the Windows API.
    void showMessageBox(const std::string& text, MessageStyle style) override;
    std::vector<std::string> showOpenDialog(const std::string& title,
                                            const std::vector<FileFilter>& filters) override;

private:
    HWND window_ = nullptr;
    ClockPeriod clock_;
};

} // namespace velquist::win32
