#pragma once

#include "platform/system.h"
#include "platform/window_host.h"
#include "platform/window_services.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquist {

/// The window's services, with what every front end does around its modal ones: before a
/// message box or the Open dialog opens, the window shows what the handler has set so far;
/// and the Open dialog may be answered without being shown (the benchmarks drive the Open
/// command this way). Each front end supplies the toolkit's box and dialog.
///
/// It is also the window as the system sees it (WindowHost): it hands itself to the system
/// when it is made and takes itself back when it goes, the same way in every front end. Each
/// front end supplies its way to wait and its native handle.
class WindowPlatform : public WindowServices, public WindowHost {
public:
    /// What the Open dialog answers: the chosen files' full paths, none on Cancel.
    using FileChooser = std::function<std::vector<std::string>(
        const std::string& title, const std::vector<FileFilter>& filters)>;

    /// `system` must outlive the platform. `showCurrentState` runs before a message box or
    /// the dialog opens, so the user sees what the handler has set so far.
    WindowPlatform(System& system, std::function<void()> showCurrentState)
        : system_(system), showCurrentState_(std::move(showCurrentState)) {
        system_.setWindowHost(this);
    }
    ~WindowPlatform() override { system_.setWindowHost(nullptr); }
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    /// Answers the Open dialog with `chooser` instead of showing it. An empty chooser brings
    /// the real dialog back.
    void replaceFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    void showMessage(const std::string& text, MessageStyle style) final {
        showCurrentState();
        showMessageBox(text, style);
    }

    std::vector<std::string> chooseFilesToOpen(const std::string& title,
                                               const std::vector<FileFilter>& filters) final {
        showCurrentState();
        if (fileChooser_) {
            return fileChooser_(title, filters);
        }
        return showOpenDialog(title, filters);
    }

protected:
    /// The system's files, for the folder the Open dialog first shows.
    Files& files() { return system_.files(); }

    /// The toolkit's modal message box, titled with the program's name.
    virtual void showMessageBox(const std::string& text, MessageStyle style) = 0;

    /// The toolkit's modal Open dialog, as `chooseFilesToOpen` describes it.
    virtual std::vector<std::string> showOpenDialog(const std::string& title,
                                                    const std::vector<FileFilter>& filters) = 0;

private:
    void showCurrentState() {
        if (showCurrentState_) {
            showCurrentState_();
        }
    }

    System& system_;
    std::function<void()> showCurrentState_;
    FileChooser fileChooser_;
};

} // namespace velquist
