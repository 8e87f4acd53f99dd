#pragma once

#include <chrono>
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
// dialog has gone. A run takes a slice of time at most, so that a flood of commands leaves the
// window answering: the front end calls run() again from its event loop, after the user's
// input and the window's painting that came meanwhile.
class CommandQueue {
public:
    using Clock = std::chrono::steady_clock;

    // How long a run goes on taking commands.
    static constexpr std::chrono::milliseconds kSlice{50};

    // What the window does around the commands, beside running them.
    struct Hooks {
        // Before the first command of a run.
        std::function<void()> before;
        // After the last command of a run; `done` when none is left waiting.
        std::function<void(bool done)> after;
        // The time, for the slices: the clock unless the tests step it.
        std::function<Clock::time_point()> now;
    };

    // `held`: whether the window cannot take a command now. `afterEach`: what the window does
    // after any of its events (shows the state the command left).
    CommandQueue(std::function<bool()> held, std::function<void()> afterEach, Hooks hooks = {})
        : held_(std::move(held)), afterEach_(std::move(afterEach)), hooks_(std::move(hooks)) {}

    // Queues `command` behind those already waiting.
    void post(std::function<void()> command) { commands_.push_back(std::move(command)); }

    // Runs the waiting commands in order until none is left, the window is held or the slice
    // is over. Does nothing when called from inside a command (from a modal box's own event
    // loop). True when commands are left, for the window to call again later: at once unless
    // it is held.
    bool run() {
        if (!running_ && !commands_.empty() && !held_()) {
            running_ = true;
            if (hooks_.before) {
                hooks_.before();
            }
            const Clock::time_point start = now();
            do {
                const std::function<void()> command = std::move(commands_.front());
                commands_.pop_front();
                command();
                afterEach_();
            } while (!commands_.empty() && !held_() && now() - start < kSlice);
            if (hooks_.after) {
                hooks_.after(commands_.empty());
            }
            running_ = false;
        }
        return !commands_.empty();
    }

    bool empty() const { return commands_.empty(); }
    // Whether the window cannot take a command now.
    bool held() const { return held_(); }

private:
    Clock::time_point now() const { return hooks_.now ? hooks_.now() : Clock::now(); }

    std::function<bool()> held_;
    std::function<void()> afterEach_;
    Hooks hooks_;
    std::deque<std::function<void()>> commands_;
    bool running_ = false;
};

} // namespace velquist
