#pragma once

#include "platform/platform.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velquist {

/// The platform as the window supplies it: the operating system's services come from the
/// `SystemServices` it is given, the window's services (message boxes, the Open dialog and
/// the one-second play clock `Timer1`) from Qt.
class QtPlatform : public Platform {
public:
    /// What the Open dialog answers: the chosen file's full path, or nothing on Cancel.
    using FileChooser = std::function<std::optional<std::string>(
        const std::string& title, const std::string& filterName, const std::string& pattern)>;

    /// `system` and `window` (the owner of the message boxes and the dialog, may be null)
    /// must outlive the platform. `showCurrentState` runs before a message box or the dialog
    /// opens, so the user sees what the handler has set so far.
    QtPlatform(SystemServices& system, QWidget* window, std::function<void()> showCurrentState);

    /// The play clock: 1000 ms, precise, off until a handler switches it on.
    QTimer& playClock() { return clock_; }

    /// Answers the Open dialog with `chooser` instead of showing it (benchmarks drive the
    /// Open command this way). An empty chooser brings the real dialog back.
    void replaceFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    // SystemServices: forwarded to the system given.
    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override;
    WindowId findWindow(const std::string& title) override;
    WindowId findPlayerWindow(const PlayerIdentity& player) override;
    void releasePlayer(const PlayerIdentity& player) override;
    bool postCloseRequest(WindowId window) override;
    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& folder) override;
    std::string programFolder() override;
    bool isOrdinaryFile(const std::string& path) override;
    FileContents readFile(const std::string& path) override;
    PathStyle pathStyle() const override;

    // WindowServices: done with Qt.
    void showMessage(const std::string& text, MessageStyle style) override;
    std::optional<std::string> chooseFileToOpen(const std::string& title,
                                                const std::string& filterName,
                                                const std::string& pattern) override;
    void setClockRunning(bool on) override;

private:
    std::optional<std::string> showOpenDialog(const std::string& title,
                                              const std::string& filterName,
                                              const std::string& pattern);

    SystemServices& system_;
    QWidget* window_;
    std::function<void()> showCurrentState_;
    FileChooser fileChooser_;
    QTimer clock_;
};

} // namespace velquist
