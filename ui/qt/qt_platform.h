#pragma once

#include "form/window_platform.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class QWidget;

namespace velquist {

/// The window's services (message boxes, the Open dialog and the one-second play clock
/// `Timer1`), done with Qt; the Open dialog first shows the current directory of the
/// `System` it is given.
///
/// It is also the window's way to wait on other programs, which it gives that system with
/// itself (WindowPlatform): the system's services that ask other programs on the session bus
/// (finding the entry's player, asking it to quit or stop, waiting for it to close) run on a thread
/// of their own while the window goes on drawing and answering; user input, the play clock's ticks
/// and other queued commands are held back meanwhile. One deadline covers every such call of an
/// event: past it, a call counts as having found nothing.
class QtPlatform : public WindowPlatform {
public:
    /// How long the calls of one event (an entry's ending) may wait on other programs in all.
    static constexpr std::chrono::milliseconds kEventDeadline{1000};

    /// `system` and `window` (the owner of the message boxes and the dialog, may be null)
    /// must outlive the platform. `showCurrentState` runs before a message box or the dialog
    /// opens, so the user sees what the handler has set so far.
    QtPlatform(System& system, QWidget* window, std::function<void()> showCurrentState);
    /// Takes the window back from the system first, so that no report from another thread
    /// reaches what is going; then waits for the calls still running past their deadline: each
    /// ends within the bus's short wait.
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    /// The play clock: 1000 ms, precise, off until a handler switches it on.
    QTimer& playClock() { return clock_; }

    /// Whether a handler waits for another program's answer: the window then takes no
    /// command (its event loop runs only to draw and to answer the bus).
    bool waiting() const { return waiting_; }

    /// The window has handled an event: the next call that waits on other programs begins a
    /// fresh deadline.
    void eventHandled() { deadline_.reset(); }

    /// What the window does when the entry's player paused or plays again in its own window:
    /// `handler` runs on the window's thread, after the event being handled.
    void onPlayerPauseChanged(std::function<void(const PlayerIdentity&, bool paused)> handler) {
        pauseChanged_ = std::move(handler);
    }

    /// Called on any thread: hands the report to the window's thread.
    void playerPauseChanged(const PlayerIdentity& player, bool paused) override;

    void setClockRunning(bool on) override;
    std::uint32_t holdClock() override;
    void releaseClock() override;

    /// Runs `call` on a thread of its own and keeps the window's events going until it has
    /// ended or the event's deadline has passed.
    bool await(std::function<void()> call) override;

    /// The window's native handle, once the window has one.
    std::uint64_t nativeHandle() const override;

protected:
    // The window's services, done with Qt.
    void showMessageBox(const std::string& text, MessageStyle style) override;
    std::vector<std::string> showOpenDialog(const std::string& title,
                                            const std::vector<FileFilter>& filters) override;

private:
    // Joins the threads whose calls have ended.
    void joinEnded();

    System& hostedBy_;
    QWidget* window_;
    QTimer clock_;
    std::function<void(const PlayerIdentity&, bool)> pauseChanged_;
    // While the clock is held: the milliseconds left of the second it held. Once released, the
    // first tick comes after those, and the clock goes back to whole seconds at that tick.
    std::optional<int> heldRemainingMs_;
    bool backToWholeSeconds_ = false;
    bool waiting_ = false;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    // The calls' threads, joined once they have answered (or, within a deadline, when the
    // platform goes).
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers_;
};

} // namespace velquist
