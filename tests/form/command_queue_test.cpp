// Commands from outside the window's own controls run as its own events do: in order, one at
// a time, never while a message box waits, never inside one another.

#include "form/command_queue.h"
#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace velquist {
namespace {

struct Window {
    bool boxUp = false;
    std::string events; // each command's letter, and "|" each time the state was shown
    CommandQueue queue{[this] { return boxUp; }, [this] { events += '|'; }};

    void post(char letter) {
        queue.post([this, letter] { events += letter; });
    }
};

TEST(CommandQueue, RunsEachInOrderAndShowsTheStateAfterEach) {
    Window window;
    window.post('a');
    window.post('b');
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.events, "a|b|");
    EXPECT_TRUE(window.queue.empty());
}

TEST(CommandQueue, WaitsWhileAMessageBoxIsUp) {
    Window window;
    window.boxUp = true;
    window.post('a');
    window.post('b');
    EXPECT_TRUE(window.queue.run());
    EXPECT_EQ(window.events, "");
    window.boxUp = false;
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.events, "a|b|");
}

// A command that shows a message box holds the ones behind it until the box has gone.
TEST(CommandQueue, ACommandThatOpensABoxHoldsTheRest) {
    Window window;
    window.queue.post([&window] {
        window.events += 'a';
        window.boxUp = true;
    });
    window.post('b');
    EXPECT_TRUE(window.queue.run());
    EXPECT_EQ(window.events, "a|");
    window.boxUp = false;
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.events, "a|b|");
}

// A box's own event loop may try to run the queue from inside a command: nothing runs there,
// and the rest follows once the command is done.
TEST(CommandQueue, NeverRunsInsideACommand) {
    Window window;
    window.queue.post([&window] {
        window.events += 'a';
        EXPECT_TRUE(window.queue.run());
        window.events += 'A';
    });
    window.post('b');
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.events, "aA|b|");
}

TEST(CommandQueue, ACommandPostedByACommandRunsAfterThoseWaiting) {
    Window window;
    window.queue.post([&window] {
        window.events += 'a';
        window.post('c');
    });
    window.post('b');
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.events, "a|b|c|");
}

using std::chrono::milliseconds;

struct SliceCase {
    const char* name;
    std::vector<int> commandMilliseconds; // how long each command takes
    std::string runs;                     // the commands each run ran, "|" between runs
};

class CommandQueueSlices : public ::testing::TestWithParam<SliceCase> {};

// A run goes on taking commands until its slice of time is over, and runs one at least; the
// rest wait for the next call. The time is stepped by the commands, not slept.
TEST_P(CommandQueueSlices, RunForASliceOfTimeEach) {
    const SliceCase& c = GetParam();
    CommandQueue::Clock::time_point now{};
    std::string runs;
    std::string hooks;
    CommandQueue queue{[] { return false; },
                       [] {},
                       {.before = [&hooks] { hooks += '<'; },
                        .after = [&hooks](bool done) { hooks += done ? "*" : ">"; },
                        .now = [&now] { return now; }}};
    for (std::size_t i = 0; i < c.commandMilliseconds.size(); ++i) {
        queue.post([&now, &runs, i, length = c.commandMilliseconds[i]] {
            runs += static_cast<char>('a' + i);
            now += milliseconds(length);
        });
    }
    int calls = 0;
    while (queue.run()) {
        runs += '|';
        ASSERT_LT(++calls, 100);
    }
    EXPECT_EQ(runs, c.runs);
    // Every run is framed by the hooks, and only the last finds none left.
    std::string framed;
    for (const char run : c.runs) {
        if (run == '|') {
            framed += "<>";
        }
    }
    EXPECT_EQ(hooks, framed + "<*");
}

INSTANTIATE_TEST_SUITE_P(
    Times, CommandQueueSlices,
    ::testing::Values(SliceCase{"QuickCommandsInOneRun", {0, 0, 0, 0, 0}, "abcde"},
                      SliceCase{"UntilTheSliceIsOver", {20, 20, 20, 20, 20}, "abc|de"},
                      SliceCase{"JustShortOfTheSlice", {49, 49, 49, 49, 49}, "ab|cd|e"},
                      SliceCase{"AWholeSliceEach", {50, 50, 50}, "a|b|c"},
                      SliceCase{"ALongCommandRunsAlone", {200, 20, 20, 20, 20}, "a|bcd|e"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string cannotRead(const std::string& name) {
    return "Cannot read the list file " + name + ": No such file or directory.";
}

// The window's queue with the form's messages held while it runs, as the front ends have it.
struct FormWindow {
    RecordingPlatform platform;
    MainForm form{platform};
    bool boxUp = false;
    CommandQueue::Clock::time_point now{};
    CommandQueue queue{[this] { return boxUp; },
                       [] {},
                       {.before = [this] { form.holdMessages(); },
                        .after = [this](bool done) { form.releaseMessages(!done); },
                        .now = [this] { return now; }}};

    FormWindow() { form.Form_Load(); }
};

// Lists handed over while a box is up, and a media key's Play, give one box once it closes.
TEST(CommandQueueMessages, CommandsQueuedWhileABoxIsUpGiveOneBoxOnceItCloses) {
    FormWindow window;
    window.boxUp = true;
    window.queue.post([&window] { window.form.openPaths({"/lists/a.spl"}); });
    window.queue.post([&window] { window.form.openPaths({"/lists/b.spl", "/lists/a.spl"}); });
    window.queue.post([&window] { window.form.play(); });
    EXPECT_TRUE(window.queue.run());
    window.boxUp = false;
    EXPECT_FALSE(window.queue.run());
    ASSERT_EQ(window.platform.messages.size(), 1U);
    EXPECT_EQ(window.platform.messages[0].text, cannotRead("a.spl") + "\n\n" + cannotRead("b.spl") +
                                                    "\n\nThe file in the text box does not exist.");
    EXPECT_EQ(window.platform.messages[0].style, MessageStyle::Warning);
}

// The box waits for the last command, however many runs the queue takes.
TEST(CommandQueueMessages, TheBoxComesAfterTheLastRun) {
    FormWindow window;
    for (const char* list : {"/lists/a.spl", "/lists/b.spl", "/lists/c.spl"}) {
        window.queue.post([&window, list] {
            window.form.openPaths({list});
            window.now += CommandQueue::kSlice;
        });
    }
    EXPECT_TRUE(window.queue.run());
    EXPECT_TRUE(window.queue.run());
    EXPECT_TRUE(window.platform.messages.empty());
    EXPECT_FALSE(window.queue.run());
    EXPECT_EQ(window.platform.messageTexts(),
              std::vector<std::string>{cannotRead("a.spl") + "\n\n" + cannotRead("b.spl") + "\n\n" +
                                       cannotRead("c.spl")});
}

} // namespace
} // namespace velquist
