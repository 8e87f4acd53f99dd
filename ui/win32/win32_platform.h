#pragma once

#include "form/forwarding_platform.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace velquist::win32 {

/// The platform as the Win32 window supplies it: the operating system's services come from
/// the `SystemServices` it is given, the window's services (message boxes, the Open dialog
/// and the play clock `Timer1`) from the Windows API.
class Win32Platform : public ForwardingPlatform {
public:
    /// The id of the play clock's timer on the window.
    static constexpr UINT_PTR kClockTimer = 1;

    /// `system` must outlive the platform. `showCurrentState` runs before a message box or
    /// the dialog opens, so the user sees what the handler has set so far.
    Win32Platform(SystemServices& system, std::function<void()> showCurrentState)
        : ForwardingPlatform(system), showCurrentState_(std::move(showCurrentState)) {}

    /// What the Open dialog answers: the chosen file's full path, or nothing on Cancel.
    using FileChooser = std::function<std::optional<std::string>(
        const std::string& title, const std::string& filterName, const std::string& pattern)>;

    /// The window that owns the message boxes and the dialog and receives the clock's ticks.
    void setWindow(HWND window) { window_ = window; }

    /// Answers the Open dialog with `chooser` instead of showing it (the benchmark drives the
    /// Open command this way). An empty chooser brings the real dialog back.
    void replaceFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    void showMessage(const std::string& text, MessageStyle style) override;
    std::optional<std::string> chooseFileToOpen(const std::string& title,
                                                const std::string& filterName,
                                                const std::string& pattern) override;
    void setClockRunning(bool on) override;

private:
    std::optional<std::string> showOpenDialog(const std::string& title,
                                              const std::string& filterName,
                                              const std::string& pattern);

    HWND window_ = nullptr;
    std::function<void()> showCurrentState_;
    FileChooser fileChooser_;
};

} // namespace velquist::win32
