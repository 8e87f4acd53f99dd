#pragma once

// Following the pause of the entry's player on Linux: the PlaybackStatus its control on the
// session bus announces, told as it changes, on a thread of its own that the window never
// waits for.

#include "platform/platform_types.h"

#include <functional>
#include <memory>
#include <thread>

namespace velquist::linux_backend {

class PauseFollower {
public:
    // Told, on the follower's thread, that the player followed for `launched` paused (true) or
    // plays again (false). A player that stops is not told of.
    using Report = std::function<void(const PlayerIdentity& launched, bool paused)>;

    explicit PauseFollower(Report report);
    // Stops following, and ends the thread within a bounded wait (one still waiting on the bus
    // then ends on its own, and reports nothing more).
    ~PauseFollower();
    PauseFollower(const PauseFollower&) = delete;
    PauseFollower& operator=(const PauseFollower&) = delete;

    // Follows the player that `launched` started, in place of any followed before: the
    // controls of its tree (see linuxPlayerControls), through a match on each control's own
    // connection; until the player shows one (it may still be starting), the controls
    // appearing on the bus, and, for a player found by its track, the controls' changes.
    // Returns at once.
    void follow(const PlayerIdentity& launched);

    // Stops following `launched`, when it is the player followed. Returns at once.
    void release(const PlayerIdentity& launched);

    struct Shared;
    class Tracker;

private:
    void post();

    std::shared_ptr<Shared> shared_;
    std::thread thread_; // started with the first follow
};

} // namespace velquist::linux_backend
