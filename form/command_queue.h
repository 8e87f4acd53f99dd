#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace velquist {

// The commands that reach the window from outside its own controls (lists handed over by a
// second start or dropped on it, the desktop's media controls), run as the window's own
// events run: one at a time, in the order they came, never while a message box or the Open
// dialog waits for the user (their own event loop would run a command in the middle of the
// handler that opened them), and never inside one another.
//
// The toolkit knows when the window is held up and how to come back later: each front end
// says whether it is held, and calls run() again soon after post() and after a modal box or
// dialog has gone.
class CommandQueue {
public:
    // `held`: whether the window cannot take a command now. `afterEach`: what the window does
    // after any of its events (shows the state the command left).
    CommandQueue(std::function<bool()> held, std::function<void()> afterEach)
        : held_(std::move(held)), afterEach_(std::move(afterEach)) {}

    // Queues `command` behind those already waiting.
    void post(std::function<void()> command) { commands_.push_back(std::move(command)); }

    // Runs the waiting commands in order until none is left or the window is held. Does
    // nothing when called from inside a command (from a modal box's own event loop). True
    // when commands are left, for the window to call again later.
    bool run() {
        if (!running_) {
            running_ = true;
            while (!commands_.empty() && !held_()) {
                const std::function<void()> command = std::move(commands_.front());
                commands_.pop_front();
                command();
                afterEach_();
            }
            running_ = false;
        }
        return !commands_.empty();
    }

    bool empty() const { return commands_.empty(); }

private:
    std::function<bool()> held_;
    std::function<void()> afterEach_;
    std::deque<std::function<void()>> commands_;
    bool running_ = false;
};

} // namespace velquist
