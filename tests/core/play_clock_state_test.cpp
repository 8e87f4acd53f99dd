// The play clock as one value: each transition from each state, the ones that do not apply
// leaving the clock as it was, and what each state answers.

#include "core/play_clock_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

namespace velquist {
namespace {

// The off clock is simply the default-constructed value.
PlayClockState off() {
    return {};
}

PlayClockState running() {
    PlayClockState clock;
    clock.start();
    return clock;
}

// A hold on a clock that is off does nothing, so the helper starts the clock before holding it;
// the hold's time and player are read back through heldIntoSecondMs and heldPlayer.
PlayClockState held(std::uint32_t intoSecondMs, PlayerPause how) {
    PlayClockState clock = running();
    clock.hold(intoSecondMs, how);
    return clock;
}

struct TransitionCase {
    const char* name;
    PlayClockState before;
    // Any callable that mutates the clock fits here. The case copies before, applies the
    // transition and compares the result with after, so PlayClockState needs copying and
    // operator==.
    std::function<void(PlayClockState&)> transition;
    PlayClockState after;
};

// Makes gtest print only the case name, instead of the raw bytes of a struct that holds a
// std::function.
void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << c.name;
}

const auto start = [](PlayClockState& clock) { clock.start(); };
const auto stop = [](PlayClockState& clock) { clock.stop(); };
const auto release = [](PlayClockState& clock) { clock.release(); };
// Holds always with 300 and Suspended, so a clock held earlier with 700 and Control shows whether
// the first hold survives.
const auto holdSuspended = [](PlayClockState& clock) { clock.hold(300, PlayerPause::Suspended); };
const auto heldByControl = [](PlayClockState& clock) { clock.setHeldPlayer(PlayerPause::Control); };

// Each transition is tried from off, running and held. Start never drops a hold, and stop from any
// state gives off. Hold applies only to a running clock, release only to a held one, and
// setHeldPlayer changes only the player of a held clock while keeping its 700.
const TransitionCase kTransitions[] = {
    {"StartOff", off(), start, running()},
    {"StartRunningKeepsRunning", running(), start, running()},
    {"StartHeldKeepsTheHold", held(700, PlayerPause::Control), start,
     held(700, PlayerPause::Control)},

    {"StopRunning", running(), stop, off()},
    {"StopHeldDropsTheHold", held(700, PlayerPause::Suspended), stop, off()},
    {"StopOff", off(), stop, off()},

    {"HoldRunning", running(), holdSuspended, held(300, PlayerPause::Suspended)},
    {"HoldOffDoesNothing", off(), holdSuspended, off()},
    {"HoldHeldKeepsTheFirstHold", held(700, PlayerPause::Control), holdSuspended,
     held(700, PlayerPause::Control)},

    {"ReleaseHeld", held(700, PlayerPause::Suspended), release, running()},
    {"ReleaseRunningDoesNothing", running(), release, running()},
    {"ReleaseOffDoesNothing", off(), release, off()},

    {"HeldPlayerOfHeldKeepsTheTime", held(700, PlayerPause::None), heldByControl,
     held(700, PlayerPause::Control)},
    {"HeldPlayerOfRunningDoesNothing", running(), heldByControl, running()},
    {"HeldPlayerOfOffDoesNothing", off(), heldByControl, off()},
};

class PlayClockTransition : public testing::TestWithParam<TransitionCase> {};

TEST_P(PlayClockTransition, LeadsToItsState) {
    const TransitionCase& c = GetParam();
    PlayClockState clock = c.before;
    c.transition(clock);
    EXPECT_EQ(clock, c.after);
}

INSTANTIATE_TEST_SUITE_P(PlayClockState, PlayClockTransition, testing::ValuesIn(kTransitions),
                         [](const auto& info) { return info.param.name; });

struct QueryCase {
    const char* name;
    PlayClockState clock;
    bool on;
    bool running;
    bool paused;
    PlayerPause heldPlayer;
    std::uint32_t heldIntoSecondMs;
};

void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

// Running and paused exclude each other while the clock is on; the held player and time read None
// and 0 whenever the clock is not held.
const QueryCase kQueries[] = {
    {"Off", off(), false, false, false, PlayerPause::None, 0},
    {"Running", running(), true, true, false, PlayerPause::None, 0},
    {"HeldSuspended", held(450, PlayerPause::Suspended), true, false, true, PlayerPause::Suspended,
     450},
    {"HeldAtTheSecond", held(0, PlayerPause::Control), true, false, true, PlayerPause::Control, 0},
    // A hold's time and player are gone once it is released.
    {"Released",
     [] {
         // No helper builds a released clock, so the case builds it in place from a hold of 450.
         PlayClockState clock = held(450, PlayerPause::Suspended);
         clock.release();
         return clock;
     }(),
     true, true, false, PlayerPause::None, 0},
};

class PlayClockQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(PlayClockQuery, AnswersForItsState) {
    const QueryCase& c = GetParam();
    EXPECT_EQ(c.clock.on(), c.on);
    EXPECT_EQ(c.clock.running(), c.running);
    EXPECT_EQ(c.clock.paused(), c.paused);
    EXPECT_EQ(c.clock.heldPlayer(), c.heldPlayer);
    EXPECT_EQ(c.clock.heldIntoSecondMs(), c.heldIntoSecondMs);
}

INSTANTIATE_TEST_SUITE_P(PlayClockState, PlayClockQuery, testing::ValuesIn(kQueries),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velquist
