// Commands from outside the window's own controls run as its own events do: in order, one at
// a time, never while a message box waits, never inside one another.

#include "form/command_queue.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace velquist
