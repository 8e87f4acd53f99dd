#pragma once

#include "form/window_platform.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velquist {

/// The platform as the window supplies it: the operating system's services come from the
/// `SystemServices` it is given, the window's services (message boxes, the Open dialog and
/// the one-second play clock `Timer1`) from Qt.
class QtPlatform : public WindowPlatform {
public:
    /// `system` and `window` (the owner of the message boxes and the dialog, may be null)
    /// must outlive the platform. `showCurrentState` runs before a message box or the dialog
    /// opens, so the user sees what the handler has set so far.
    QtPlatform(SystemServices& system, QWidget* window, std::function<void()> showCurrentState);

    /// The play clock: 1000 ms, precise, off until a handler switches it on.
    QTimer& playClock() { return clock_; }

    void setClockRunning(bool on) override;

protected:
    // The window's services, done with Qt.
    void showMessageBox(const std::string& text, MessageStyle style) override;
    std::optional<std::string> showOpenDialog(const std::string& title,
                                              const std::string& filterName,
                                              const std::string& pattern) override;

private:
    QWidget* window_;
    QTimer clock_;
};

} // namespace velquist
