// One player's end fade as both backends follow it, on a clock the test steps: the level its
// sound is to be at and its phase at each moment, through a fade, a moved timing, and each
// way of ending (back at once, after a stop, after a close or a refusal to end), and when its
// volume goes back.

#include "platform/player_fade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velquist {

void PrintTo(PlayerFade::Phase phase, std::ostream* out) {
    switch (phase) {
    case PlayerFade::Phase::Falling:
        *out << "Falling";
        break;
    case PlayerFade::Phase::Stopping:
        *out << "Stopping";
        break;
    case PlayerFade::Phase::Closing:
        *out << "Closing";
        break;
    case PlayerFade::Phase::Over:
        *out << "Over";
        break;
    }
}

namespace {

using Phase = PlayerFade::Phase;

// One moment of a case: what the logic calls then (nothing, a timing, an ending, the
// program's end), then the fade advanced to that time, and what it must say.
struct Moment {
    std::int64_t atMs;
    std::optional<SoundFade> fade;
    std::optional<SoundRestore> restore;
    double level;
    Phase phase;
    bool heardAgain = false; // the advance to this moment turned it back to full volume
    bool hold = false;       // the entry is paused at this moment
};

Moment at(std::int64_t atMs, double level, Phase phase) {
    return {atMs, std::nullopt, std::nullopt, level, phase};
}
Moment fadeAt(std::int64_t atMs, SoundFade fade, double level) {
    return {atMs, fade, std::nullopt, level, Phase::Falling};
}
Moment restoreAt(std::int64_t atMs, SoundRestore when, double level, Phase phase) {
    return {atMs, std::nullopt, when, level, phase};
}
Moment heardAgainAt(std::int64_t atMs) {
    return {atMs, std::nullopt, std::nullopt, 1.0, Phase::Over, true};
}

Moment holdAt(std::int64_t atMs, double level) {
    return {atMs, std::nullopt, std::nullopt, level, Phase::Falling, false, true};
}

struct FadeCase {
    const char* name;
    std::vector<Moment> moments;
};

void PrintTo(const FadeCase& fadeCase, std::ostream* out) {
    *out << fadeCase.name;
}

// A fade of two seconds, silent at 3000: full until 1000, half at 2000.
constexpr SoundFade kFade{2000, 3000};

const FadeCase kCases[] = {
    {"falls_to_silence_and_stays",
     {fadeAt(0, kFade, 1.0), at(999, 1.0, Phase::Falling), at(2000, 0.5, Phase::Falling),
      at(2999, 0.0005, Phase::Falling), at(3000, 0.0, Phase::Falling),
      at(60000, 0.0, Phase::Falling)}},
    {"restored_at_once_mid_fade",
     {fadeAt(0, kFade, 1.0), at(2000, 0.5, Phase::Falling),
      restoreAt(2000, SoundRestore::AtOnce, 1.0, Phase::Over), at(60000, 1.0, Phase::Over)}},
    {"restored_at_once_before_the_fall",
     {fadeAt(0, kFade, 1.0), restoreAt(500, SoundRestore::AtOnce, 1.0, Phase::Over)}},
    {"stopped_at_silence_heard_again_after_400_ms",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterStop, 0.0, Phase::Stopping),
      at(3399, 0.0, Phase::Stopping), heardAgainAt(3400), at(3450, 1.0, Phase::Over)}},
    // Asked to stop before silence (the user moved on): silent at once, not held mid-fall.
    {"stopped_mid_fade_is_silent_at_once",
     {fadeAt(0, kFade, 1.0), restoreAt(2000, SoundRestore::AfterStop, 0.0, Phase::Stopping),
      at(2399, 0.0, Phase::Stopping), heardAgainAt(2400)}},
    {"closed_at_silence_heard_again_after_2_s",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterClose, 0.0, Phase::Closing),
      at(3400, 0.0, Phase::Closing), at(4999, 0.0, Phase::Closing), heardAgainAt(5000)}},
    // Asked to end before the fall began: silent while it closes all the same.
    {"closed_before_the_fall_is_silent",
     {fadeAt(0, kFade, 1.0), restoreAt(100, SoundRestore::AfterClose, 0.0, Phase::Closing),
      heardAgainAt(2100)}},
    // A step that comes late is heard again at once, not a step later.
    {"late_step_after_refusal_to_end",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterClose, 0.0, Phase::Closing),
      heardAgainAt(9000)}},
    // The later ending replaces the earlier, with its own time from its own call.
    {"stop_then_close_waits_for_the_close",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterStop, 0.0, Phase::Stopping),
      restoreAt(3200, SoundRestore::AfterClose, 0.0, Phase::Closing), at(3400, 0.0, Phase::Closing),
      at(5199, 0.0, Phase::Closing), heardAgainAt(5200)}},
    {"close_then_at_once_is_heard_at_once",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterClose, 0.0, Phase::Closing),
      restoreAt(3100, SoundRestore::AtOnce, 1.0, Phase::Over), at(5000, 1.0, Phase::Over)}},
    // The play clock resends its timing each second: the same times change nothing.
    {"the_same_timing_again_changes_nothing",
     {fadeAt(0, kFade, 1.0), fadeAt(1000, SoundFade{2000, 2000}, 1.0),
      fadeAt(2000, SoundFade{2000, 1000}, 0.5), at(2500, 0.25, Phase::Falling)}},
    // Halfway the silence moves later: no jump, then back up to the new curve.
    {"a_later_time_carries_on_from_the_level_reached",
     {fadeAt(0, kFade, 1.0), fadeAt(2000, SoundFade{2000, 2000}, 0.5),
      at(2500, 0.75, Phase::Falling), at(3000, 0.5, Phase::Falling), at(3500, 0.25, Phase::Falling),
      at(4000, 0.0, Phase::Falling)}},
    {"silence_at_once",
     {fadeAt(0, kFade, 1.0), fadeAt(2000, SoundFade{2000, 0}, 0.0), at(2001, 0.0, Phase::Falling)}},
    // Fading again while its volume was going back: from the volume before the fade, not
    // from the silence it was held at.
    {"fading_again_while_closing_starts_from_full",
     {fadeAt(0, kFade, 1.0), restoreAt(3000, SoundRestore::AfterClose, 0.0, Phase::Closing),
      fadeAt(3500, kFade, 1.0), at(5500, 0.5, Phase::Falling), at(6500, 0.0, Phase::Falling)}},
    // (Its timing comes mid-fall: from full, joining the curve within half a second.)
    {"fading_again_once_over_starts_from_full",
     {fadeAt(0, kFade, 1.0), restoreAt(2000, SoundRestore::AtOnce, 1.0, Phase::Over),
      fadeAt(2100, SoundFade{2000, 1000}, 1.0), at(2600, 0.25, Phase::Falling)}},
    // A pause holds the level reached; the timing sent when it ends carries on from there.
    {"held_mid_fade_until_the_next_timing",
     {fadeAt(0, kFade, 1.0), holdAt(2000, 0.5), at(2999, 0.5, Phase::Falling),
      at(9000, 0.5, Phase::Falling), fadeAt(9000, SoundFade{2000, 1000}, 0.5),
      at(9500, 0.25, Phase::Falling), at(10000, 0.0, Phase::Falling)}},
    {"held_before_the_fall_stays_full",
     {fadeAt(0, kFade, 1.0), holdAt(500, 1.0), at(5000, 1.0, Phase::Falling),
      fadeAt(5000, SoundFade{2000, 2500}, 1.0), at(6500, 0.5, Phase::Falling)}},
    // A player ended while paused is silent while it closes, as ever.
    {"held_then_closed",
     {fadeAt(0, kFade, 1.0), holdAt(2000, 0.5),
      restoreAt(4000, SoundRestore::AfterClose, 0.0, Phase::Closing), heardAgainAt(6000)}},
    // An ending for a player whose timing never came: nothing was faded, and nothing is heard
    // before it is put back.
    {"ended_without_a_timing",
     {at(0, 1.0, Phase::Falling), restoreAt(10, SoundRestore::AfterStop, 0.0, Phase::Stopping),
      heardAgainAt(410)}},
};

class PlayerFadeTest : public testing::TestWithParam<FadeCase> {};

TEST_P(PlayerFadeTest, LevelAndPhaseAtEachMoment) {
    PlayerFade fade;
    for (const Moment& moment : GetParam().moments) {
        SCOPED_TRACE("at " + std::to_string(moment.atMs));
        if (moment.fade) {
            fade.follow(*moment.fade, moment.atMs);
        }
        if (moment.restore) {
            fade.restore(*moment.restore, moment.atMs);
        }
        if (moment.hold) {
            fade.hold(moment.atMs);
        }
        EXPECT_EQ(fade.advance(moment.atMs), moment.heardAgain);
        EXPECT_NEAR(fade.levelAt(moment.atMs), moment.level, 1e-9);
        EXPECT_EQ(fade.phase(), moment.phase);
        // Once over, it says so once only: the volumes go back once.
        EXPECT_FALSE(fade.advance(moment.atMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFadeTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the backend must step: while the level still falls; not once silent, nor while held
// or over, where nothing changes until the next call or the due time.
TEST(PlayerFadeStepsTest, MovingOnlyWhileTheLevelCanChange) {
    PlayerFade fade;
    fade.follow(kFade, 0);
    EXPECT_TRUE(fade.movingAt(0)); // the fall is ahead
    EXPECT_TRUE(fade.movingAt(2999));
    EXPECT_FALSE(fade.movingAt(3000));
    fade.follow(SoundFade{2000, 1000}, 3000); // the silence moved later: rising again
    EXPECT_TRUE(fade.movingAt(3000));
    fade.hold(3050); // paused: nothing changes until the next timing
    EXPECT_FALSE(fade.movingAt(3050));
    fade.follow(SoundFade{2000, 950}, 8000);
    EXPECT_TRUE(fade.movingAt(8000));
    fade.restore(SoundRestore::AfterStop, 3100);
    EXPECT_FALSE(fade.movingAt(3100));
    EXPECT_FALSE(fade.movingAt(2000)); // silent whatever the clock says
    fade.restore(SoundRestore::AtOnce, 3200);
    EXPECT_FALSE(fade.movingAt(3200));
}

// The due time is the moment the held player is heard again, from the ending's own call, so
// that a backend can sleep until then; nothing is due while falling or once over.
TEST(PlayerFadeStepsTest, DueWhenHeardAgain) {
    struct Row {
        const char* name;
        SoundRestore when;
        std::optional<std::int64_t> due;
    };
    const Row rows[] = {
        {"at_once", SoundRestore::AtOnce, std::nullopt},
        {"after_stop", SoundRestore::AfterStop, 1000 + fade_timing::kStoppedAfterMs},
        {"after_close", SoundRestore::AfterClose, 1000 + fade_timing::kClosedAfterMs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerFade fade;
        fade.follow(kFade, 0);
        EXPECT_EQ(fade.dueAtMs(), std::nullopt);
        fade.restore(row.when, 1000);
        EXPECT_EQ(fade.dueAtMs(), row.due);
        if (row.due) {
            EXPECT_FALSE(fade.advance(*row.due - 1));
            EXPECT_TRUE(fade.advance(*row.due));
        }
        EXPECT_EQ(fade.dueAtMs(), std::nullopt);
    }
}

// The program ends: every fade is over; a player that was closing stays silent as it goes,
// any other is heard again.
TEST(PlayerFadeStepsTest, AtTheProgramsEndOnlyAClosingPlayerStaysSilent) {
    struct Row {
        const char* name;
        std::optional<SoundRestore> when;
        bool heard;
    };
    const Row rows[] = {
        {"falling", std::nullopt, true},
        {"stopping", SoundRestore::AfterStop, true},
        {"closing", SoundRestore::AfterClose, false},
        {"over", SoundRestore::AtOnce, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerFade fade;
        fade.follow(kFade, 0);
        if (row.when) {
            fade.restore(*row.when, 2000);
        }
        EXPECT_EQ(fade.end(), row.heard);
        EXPECT_EQ(fade.phase(), Phase::Over);
        EXPECT_EQ(fade.dueAtMs(), std::nullopt);
        EXPECT_FALSE(fade.advance(10000));
    }
}

} // namespace
} // namespace velquist
