// The end fade against a private PulseAudio: a stand-in player (pacat, writing silence) has
// its stream turned down over the fade, back up when the fade's time moves later, put back as
// each way of ending says, and what the server remembers for the next stream of its kind is
// what it was before. Without a server, or without a stream of the player, nothing happens.

#include "platform/linux/process/process_tree.h"
#include "platform/linux/sound/pulse_fader.h"
#include "platform/linux/sound/stream_volume.h"
#include "tests/platform/pulse_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace velquist::linux_backend {
namespace {

using namespace std::chrono_literals;
using test::ChildCommand;
using test::PulseProbe;
using test::PulseTestServer;
using Clock = std::chrono::steady_clock;

constexpr double kFull = PA_VOLUME_NORM;

std::string pacat(const std::string& name) {
    return "pacat --playback --client-name=" + name + " /dev/zero";
}

// The share of full volume the stream of `player` has now; nothing when it has no stream.
std::optional<double> shareOf(PulseProbe& probe, pid_t player) {
    const std::optional<test::ProbedStream> stream = probe.streamOf(player);
    if (!stream) {
        return std::nullopt;
    }
    return stream->volume / kFull;
}

// Waits until the share of `player`'s volume satisfies `test` (up to `limit`); the last share
// read.
template <typename Test>
std::optional<double> awaitShareOf(PulseProbe& probe, pid_t player, Test test,
                                   std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::optional<double> share;
    do {
        share = shareOf(probe, player);
        if (share && test(*share)) {
            return share;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    return share;
}

// Watches the share of `player`'s volume (-1 while it has no stream) for `span`: the first
// share read that breaks `rule`, or nothing when every one kept to it. A change is seen as
// soon as it comes; the span only says how long to look for one.
template <typename Rule>
std::optional<double> breachOf(PulseProbe& probe, pid_t player, Rule rule,
                               std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    do {
        const double share = shareOf(probe, player).value_or(-1.0);
        if (!rule(share)) {
            return share;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < end);
    return std::nullopt;
}

class PulseFaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PulseTestServer>();
        ASSERT_TRUE(server_->running()) << "pulseaudio did not start:\n" << server_->log();
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server_ && server_->running());
        probe_ = std::make_unique<PulseProbe>(server_->address());
        ASSERT_TRUE(probe_->connected());
    }

    // Starts `command` and waits until a process of it has a stream, with its volume set
    // (PipeWire opens a stream at none, and its session manager sets it a moment later).
    std::unique_ptr<ChildCommand> startPlayer(const std::string& command) {
        auto player = std::make_unique<ChildCommand>(command);
        EXPECT_GT(player->pid(), 0);
        EXPECT_TRUE(probe_->streamOf(player->pid(), 5000)) << "no stream for: " << command;
        EXPECT_TRUE(awaitShare(
            player->pid(), [](double s) { return s > 0.0; }, 2s));
        return player;
    }

    template <typename Test>
    std::optional<double> awaitShare(pid_t player, Test test, std::chrono::milliseconds limit) {
        return awaitShareOf(*probe_, player, test, limit);
    }

    template <typename Rule>
    std::optional<double> breach(pid_t player, Rule rule, std::chrono::milliseconds span) {
        return breachOf(*probe_, player, rule, span);
    }

    static inline std::unique_ptr<PulseTestServer> server_;
    std::unique_ptr<PulseProbe> probe_;
};

// The stream of a process the player started (the shell stays, pacat is its child) falls
// step by step over the fade, is near silence at its end, and is back at once on AtOnce.
TEST_F(PulseFaderTest, FallsOverTheFadeToSilenceAndComesBackAtOnce) {
    auto player = startPlayer(pacat("falls") + "; true");
    const PlayerIdentity launched = identifyProcess(player->pid());
    ASSERT_EQ(shareOf(*probe_, player->pid()), 1.0);

    PulseFader fader;
    const auto start = Clock::now();
    fader.fade(launched, SoundFade{2000, 2000});
    // Sampled until it is near silence (given up long after the fade's two seconds).
    std::vector<double> shares;
    for (;;) {
        shares.push_back(shareOf(*probe_, player->pid()).value_or(-1.0));
        if (shares.back() < 0.03 || Clock::now() >= start + 10s) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GE(shares.size(), 10u);
    int falls = 0;
    for (std::size_t i = 1; i < shares.size(); ++i) {
        EXPECT_LE(shares[i], shares[i - 1] + 0.01) << "sample " << i;
        falls += shares[i] < shares[i - 1] ? 1 : 0;
    }
    EXPECT_GE(falls, 8) << "the volume should fall in many small steps";
    EXPECT_LT(shares.back(), 0.03);
    // Halfway, it is about half (on the server's cubic scale).
    const double half = shares[shares.size() / 2];
    EXPECT_GT(half, 0.2);
    EXPECT_LT(half, 0.8);

    fader.restore(launched, SoundRestore::AtOnce);
    EXPECT_EQ(awaitShare(
                  player->pid(), [](double s) { return s == 1.0; }, 2s),
              1.0);
}

// The time box changed to a later time: the fade carries on from where it was, back up to
// full; and a player that opens its stream late is faded too.
TEST_F(PulseFaderTest, FollowsALaterTimeBackUpAndFindsALateStream) {
    ChildCommand player("sleep 0.3; exec " + pacat("later"));
    const PlayerIdentity launched = identifyProcess(player.pid());
    PulseFader fader;
    fader.fade(launched, SoundFade{2000, 1500});
    ASSERT_TRUE(probe_->streamOf(player.pid(), 5000));
    const auto low = awaitShare(
        player.pid(), [](double s) { return s < 0.6; }, 2s);
    ASSERT_TRUE(low);
    EXPECT_LT(*low, 0.6);

    fader.fade(launched, SoundFade{2000, 8000});
    EXPECT_EQ(awaitShare(
                  player.pid(), [](double s) { return s == 1.0; }, 2s),
              1.0);
    fader.restore(launched, SoundRestore::AtOnce);
}

// Another sets the stream's volume during the fade (PipeWire's session manager putting back
// a remembered volume a moment after a stream opens, or the user): the fade goes on from that
// volume, and puts it back at the end.
TEST_F(PulseFaderTest, FollowsAVolumeSetByAnother) {
    auto player = startPlayer(pacat("set-by-another"));
    const PlayerIdentity launched = identifyProcess(player->pid());
    PulseFader fader;
    fader.fade(launched, SoundFade{3000, 3000});
    ASSERT_TRUE(awaitShare(
        player->pid(), [](double s) { return s < 0.9; }, 3s));
    const auto stream = probe_->streamOf(player->pid());
    ASSERT_TRUE(stream);
    ASSERT_TRUE(probe_->setVolume(stream->index, static_cast<pa_volume_t>(0.5 * kFull)));
    // Below the volume set, and falling, not back on the old volume's curve.
    const auto below = awaitShare(
        player->pid(), [](double s) { return s < 0.4; }, 3s);
    ASSERT_TRUE(below);
    EXPECT_LT(*below, 0.4);
    fader.restore(launched, SoundRestore::AtOnce);
    EXPECT_NEAR(awaitShare(
                    player->pid(), [](double s) { return s > 0.49; }, 2s)
                    .value_or(-1),
                0.5, 0.01);
}

// A player asked to end stays silent while it closes, and the next stream of the same
// application starts at the volume from before the fade: the one the server remembered, or
// full when it remembered none. One that refused to end is heard again.
struct CloseCase {
    const char* name;
    std::optional<double> before; // the volume set (and remembered) before the fade
    bool refuses;                 // the player does not end
};

class PulseFaderCloseTest : public PulseFaderTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PulseFaderCloseTest, StaysSilentAndTheNextStreamStartsAsBefore) {
    const CloseCase& c = GetParam();
    const std::string application = std::string("closes-") + c.name;
    const double before = c.before.value_or(1.0);
    if (c.before) {
        // A stream of the application at that volume, remembered by the server.
        auto first = startPlayer(pacat(application));
        const auto stream = probe_->streamOf(first->pid());
        ASSERT_TRUE(stream);
        ASSERT_TRUE(probe_->setVolume(stream->index, static_cast<pa_volume_t>(before * kFull)));
    }

    // The share a stream of the player settles at: PipeWire's session manager gives a new
    // stream its remembered volume a moment after the stream opens.
    const auto settled = [&](pid_t pid) {
        const auto near = [&](double s) { return s > before - 0.01 && s < before + 0.01; };
        return awaitShare(pid, near, 2s).value_or(shareOf(*probe_, pid).value_or(-1));
    };
    PulseFader fader;
    auto player = startPlayer(pacat(application));
    // Two entries in a row, as in a list: each puts back what the server remembers.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        ASSERT_NEAR(settled(player->pid()), before, 0.01);
        const std::string key = probe_->streamOf(player->pid())->key;
        const PlayerIdentity launched = identifyProcess(player->pid());
        fader.fade(launched, SoundFade{1000, 1000});
        const auto silent = awaitShare(
            player->pid(), [](double s) { return s < 0.01; }, 3s);
        ASSERT_TRUE(silent);
        EXPECT_LT(*silent, 0.01);

        fader.restore(launched, SoundRestore::AfterClose);
        EXPECT_EQ(breach(
                      player->pid(), [](double s) { return s < 0.01; }, 500ms),
                  std::nullopt)
            << "silent while it closes";
        if (c.before) {
            EXPECT_NEAR(probe_->rememberedVolume(key).value_or(0) / kFull, before, 0.01);
        }
        if (c.refuses) {
            // Still playing two seconds later: heard again.
            EXPECT_NEAR(awaitShare(
                            player->pid(), [&](double s) { return s > before - 0.01; }, 4s)
                            .value_or(-1),
                        before, 0.01);
            return;
        }
        player->end();
        player = startPlayer(pacat(application));
        EXPECT_NEAR(settled(player->pid()), before, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PulseFaderCloseTest,
                         testing::Values(CloseCase{"remembered", 0.7, false},
                                         CloseCase{"nothing_remembered", std::nullopt, false},
                                         CloseCase{"refuses_to_end", 0.6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry is paused halfway through the fade: the volume stays where it is, long past the
// fade's silence, and the next timing (the entry resumed) carries on falling from there.
TEST_F(PulseFaderTest, AHeldFadeStaysAtItsLevelUntilTheNextTiming) {
    auto player = startPlayer(pacat("held"));
    const PlayerIdentity launched = identifyProcess(player->pid());
    PulseFader fader;
    fader.fade(launched, SoundFade{1500, 1500});
    ASSERT_TRUE(awaitShare(
        player->pid(), [](double s) { return s < 0.7; }, 3s));
    fader.hold(launched);
    // The hold reaches the fader's thread a moment later: the level it settles at.
    std::this_thread::sleep_for(200ms);
    const double held = shareOf(*probe_, player->pid()).value_or(-1);
    EXPECT_GT(held, 0.2);
    EXPECT_EQ(breach(
                  player->pid(), [&](double s) { return s == held; }, 2s),
              std::nullopt);

    fader.fade(launched, SoundFade{1000, 1000});
    const auto falling = awaitShare(
        player->pid(), [&](double s) { return s < held; }, 2s);
    ASSERT_TRUE(falling);
    EXPECT_GT(*falling, held - 0.3) << "it carries on from the held level, not from silence";
    EXPECT_TRUE(awaitShare(
        player->pid(), [](double s) { return s < 0.01; }, 3s));
    fader.restore(launched, SoundRestore::AtOnce);
}

// A player asked to stop stays silent a moment, then has its volume back.
TEST_F(PulseFaderTest, AfterStopComesBackOnceStopped) {
    auto player = startPlayer(pacat("stops"));
    const PlayerIdentity launched = identifyProcess(player->pid());
    PulseFader fader;
    fader.fade(launched, SoundFade{500, 500});
    ASSERT_TRUE(awaitShare(
        player->pid(), [](double s) { return s < 0.01; }, 3s));
    fader.restore(launched, SoundRestore::AfterStop);
    EXPECT_LT(shareOf(*probe_, player->pid()).value_or(-1), 0.01);
    EXPECT_EQ(awaitShare(
                  player->pid(), [](double s) { return s == 1.0; }, 3s),
              1.0);
}

// Sound of another process is never touched: the player has no stream of its own.
TEST_F(PulseFaderTest, APlayerWithoutAStreamFadesNothing) {
    auto bystander = startPlayer(pacat("bystander"));
    ChildCommand player("sleep 30");
    const PlayerIdentity launched = identifyProcess(player.pid());
    PulseFader fader;
    fader.fade(launched, SoundFade{500, 500});
    // Over the fade and as long again.
    EXPECT_EQ(breach(
                  bystander->pid(), [](double s) { return s == 1.0; }, 1s),
              std::nullopt);
    fader.restore(launched, SoundRestore::AfterClose);
}

// The launch named no process and no running player is found for it (here no session bus
// at all): nothing fades, and the fader still ends.
TEST_F(PulseFaderTest, AnUnfoundPlayerFadesNothing) {
    auto bystander = startPlayer(pacat("unfound"));
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> previousBus =
        bus ? std::optional<std::string>(bus) : std::nullopt;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velquist/bus", 1);
    PlayerIdentity launched;
    launched.application = "org.velquist.NoSuchPlayer";
    launched.file = "/nonexistent/velquist/first.spc";
    {
        PulseFader fader;
        fader.fade(launched, SoundFade{500, 500});
        // Over the fade and as long again.
        EXPECT_EQ(breach(
                      bystander->pid(), [](double s) { return s == 1.0; }, 1s),
                  std::nullopt);
        fader.restore(launched, SoundRestore::AfterClose);
    }
    if (previousBus) {
        setenv("DBUS_SESSION_BUS_ADDRESS", previousBus->c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    EXPECT_EQ(shareOf(*probe_, bystander->pid()), 1.0);
}

// No sound server where the program looks: the calls return, nothing fades, and the fader
// ends.
TEST_F(PulseFaderTest, NoServerNothingHappens) {
    auto player = startPlayer(pacat("no-server"));
    const PlayerIdentity launched = identifyProcess(player->pid());
    const std::string address = server_->address();
    setenv("PULSE_SERVER", "unix:/nonexistent/velquist/native", 1);
    {
        PulseFader fader;
        const auto full = [](double s) { return s == 1.0; };
        fader.fade(launched, SoundFade{500, 500});
        EXPECT_EQ(breach(player->pid(), full, 300ms), std::nullopt);
        fader.fade(launched, SoundFade{500, 200});
        EXPECT_EQ(breach(player->pid(), full, 500ms), std::nullopt);
        fader.restore(launched, SoundRestore::AfterClose);
    }
    setenv("PULSE_SERVER", address.c_str(), 1);
    EXPECT_EQ(shareOf(*probe_, player->pid()), 1.0);
}

// The server goes away mid-fade: the fade stops quietly, later calls do nothing, and the
// fader still ends.
TEST(PulseFaderLostServerTest, StopsQuietlyWhenTheServerGoes) {
    PulseFader fader;
    PlayerIdentity launched;
    {
        PulseTestServer server;
        ASSERT_TRUE(server.running()) << "pulseaudio did not start:\n" << server.log();
        PulseProbe probe(server.address());
        ChildCommand player(pacat("lost-server"));
        ASSERT_TRUE(probe.streamOf(player.pid(), 5000));
        // Its volume set (PipeWire opens a stream at none for a moment).
        const auto full = awaitShareOf(
            probe, player.pid(), [](double s) { return s == 1.0; }, 2s);
        ASSERT_EQ(full, 1.0);
        launched = identifyProcess(player.pid());
        fader.fade(launched, SoundFade{2000, 2000});
        const auto falling = awaitShareOf(
            probe, player.pid(), [](double s) { return s > 0.0 && s < 0.8; }, 3s);
        ASSERT_TRUE(falling && *falling < 0.8) << "the fade did not begin";
    }
    fader.fade(launched, SoundFade{2000, 1000});
    std::this_thread::sleep_for(300ms);
    fader.restore(launched, SoundRestore::AfterClose);
}

// The program ends during a fade: the volume is put back on the way out.
TEST_F(PulseFaderTest, EndingDuringAFadePutsTheVolumeBack) {
    auto player = startPlayer(pacat("exit"));
    const PlayerIdentity launched = identifyProcess(player->pid());
    {
        PulseFader fader;
        fader.fade(launched, SoundFade{1000, 800});
        ASSERT_TRUE(awaitShare(
            player->pid(), [](double s) { return s < 0.5; }, 3s));
    }
    EXPECT_EQ(shareOf(*probe_, player->pid()), 1.0);
}

TEST(StreamVolumeTest, ScalesEachChannelLinearly) {
    pa_cvolume original;
    original.channels = 2;
    original.values[0] = 65536;
    original.values[1] = 32768;
    const pa_cvolume half = scaledVolume(original, 0.5);
    EXPECT_EQ(half.channels, 2);
    EXPECT_EQ(half.values[0], 32768u);
    EXPECT_EQ(half.values[1], 16384u);
    EXPECT_EQ(scaledVolume(original, 0.0).values[0], 0u);
    EXPECT_EQ(scaledVolume(original, 1.5).values[1], 32768u);
}

} // namespace
} // namespace velquist::linux_backend
