// The end fade's course as both backends follow it: the curve on the first timing; a later
// timing carries on from the level reached and joins its own curve within half a second.

#include "platform/fade_course.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velquist {
namespace {

TEST(FadeCourseTest, OneTimingFollowsTheCurve) {
    FadeCourse course;
    EXPECT_EQ(course.levelAt(0), 1.0);
    course.follow(SoundFade{2000, 3000}, 10000); // silence at 13000, falling from 11000
    for (const std::int64_t t : {10000, 11000, 11500, 12000, 12999, 13000, 14000}) {
        EXPECT_DOUBLE_EQ(course.levelAt(t), fadeLevel(13000 - t, 2000)) << "at " << t;
    }
    EXPECT_FALSE(course.silentAt(12999));
    EXPECT_TRUE(course.silentAt(13000));

    // The same timing again, as the play clock sends it each second, changes nothing.
    course.follow(SoundFade{2000, 1500}, 11500);
    EXPECT_DOUBLE_EQ(course.levelAt(11500), 0.75);
    EXPECT_DOUBLE_EQ(course.levelAt(12000), 0.5);
}

// Halfway, the times say 300 ms later: no jump, then on the way to the new curve (above
// where the old times would be, below the new curve); silence sooner than the join is still
// silent at its time.
TEST(FadeCourseTest, CarriesOnFromTheLevelReached) {
    FadeCourse course;
    course.follow(SoundFade{1000, 2000}, 100000);
    EXPECT_EQ(course.levelAt(100500), 1.0);
    EXPECT_DOUBLE_EQ(course.levelAt(101500), 0.5);
    course.follow(SoundFade{1000, 800}, 101500);
    EXPECT_DOUBLE_EQ(course.levelAt(101500), 0.5);
    EXPECT_GT(course.levelAt(101750), 0.25);
    EXPECT_LT(course.levelAt(101750), 0.55);
    EXPECT_DOUBLE_EQ(course.levelAt(102100), 0.2);
    EXPECT_EQ(course.levelAt(102300), 0.0);
    course.follow(SoundFade{1000, 100}, 102300);
    EXPECT_EQ(course.levelAt(102400), 0.0);
}

// A sooner silence falls faster, never rising, and is silent at its time; silence at once is
// silence now.
TEST(FadeCourseTest, SoonerSilenceFallsFaster) {
    for (const std::uint32_t endsInMs : {400u, 0u}) {
        FadeCourse course;
        course.follow(SoundFade{2000, 3000}, 10000);
        course.follow(SoundFade{2000, endsInMs}, 12000); // 0.5 reached
        EXPECT_DOUBLE_EQ(course.levelAt(12000), endsInMs == 0 ? 0.0 : 0.5);
        double before = course.levelAt(12000);
        for (std::int64_t t = 12000; t <= 12000 + endsInMs + 100; t += 50) {
            EXPECT_LE(course.levelAt(t), before + 1e-12) << "at " << t;
            before = course.levelAt(t);
        }
        EXPECT_EQ(course.levelAt(12000 + endsInMs), 0.0);
    }
}

// A timing that moves the fall later before it has begun keeps full volume until it does.
TEST(FadeCourseTest, ATimingBeforeTheFallKeepsFullVolume) {
    FadeCourse course;
    course.follow(SoundFade{1000, 5000}, 0);
    course.follow(SoundFade{1000, 4200}, 1000);
    EXPECT_EQ(course.levelAt(1000), 1.0);
    EXPECT_EQ(course.levelAt(4200), 1.0);
    EXPECT_DOUBLE_EQ(course.levelAt(4700), 0.5);
}

} // namespace
} // namespace velquist
