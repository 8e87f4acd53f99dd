// The Windows window's steering in the program's own process, with the recording platform as
// the system and the window's own play clock: Pause and Resume (the button, its shortcut and
// the media key), Previous, Stop and Next, an entry chosen from the name box's drop-down, the
// position shown after every event, the tooltips, and a paused player let go when the window
// closes or the session ends. Also the clock's hold, to the millisecond, as a table.
// Run under Wine by scripts/test-win32.sh:
//   win32_steering_test.exe

#include "check.h"

#include "form/window_layout.h"
#include "platform/fake/recording_platform.h"
#include "ui/win32/clock_period.h"
#include "ui/win32/main_window.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using velquist::PlayerPause;
using velquist::win32::ClockPeriod;
using velquist::win32::MainWindow;

// The players the fake starts: every launch is process 101, whose window is 5000 and which
// is paused by suspending it.
constexpr std::uint64_t kPlayer = 101;
constexpr velquist::WindowId kPlayerWindow = 5000;
// The first entry's time, in seconds; the others play for ten minutes.
constexpr int kFirstEntrySeconds = 3;
constexpr int kEntries = 4;

std::string nameOf(int i) {
    return "entry" + std::to_string(i) + ".spc";
}

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        out += static_cast<char>(c); // the texts here are ASCII
    }
    return out;
}

std::string textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

std::int64_t number(LRESULT value) {
    return static_cast<std::int64_t>(value);
}

// The window with the fake system, a list of kEntries entries opened, and a message loop as
// the program's own: the shortcuts, then the dialog keys.
class Harness {
public:
    Harness() {
        system_.launchResult.player = {kPlayer, 1};
        system_.windowsByPlayer[kPlayer] = kPlayerWindow;
        system_.pauseMeans[kPlayer] = PlayerPause::Suspended;
        std::string list;
        for (int i = 0; i < kEntries; ++i) {
            // Times of three digits, as list files give them.
            list += nameOf(i) + "," + (i == 0 ? "00" + std::to_string(kFirstEntrySeconds) : "600") +
                    "\r\n";
            system_.ordinaryFiles.insert("/lists/" + nameOf(i));
        }
        system_.fileContents["/lists/steering.spl"] = {true, list, {}};
        window_.emplace(system_);
        CHECK(window_->create(SW_SHOW));
        window_->platform().replaceFileChooser(
            [](const std::string&, const std::vector<velquist::FileFilter>&) {
                return std::vector<std::string>{"/lists/steering.spl"};
            });
        pump(100);
        SendMessageW(handle(), WM_COMMAND, MAKEWPARAM(MainWindow::kCmdOpenId, BN_CLICKED), 0);
        pump(50);
    }
    ~Harness() {
        if (IsWindow(handle())) {
            DestroyWindow(handle());
        }
        pump(50);
    }

    velquist::RecordingPlatform& system() { return system_; }
    MainWindow& window() { return *window_; }
    const velquist::WorkingState& state() { return window_->form().state(); }
    HWND handle() { return window_->handle(); }
    HWND control(int id) { return GetDlgItem(handle(), id); }

    // Runs the window's messages for `milliseconds`.
    void pump(int milliseconds) {
        pumpUntil([] { return false; }, milliseconds);
    }

    // Runs the window's messages until `condition` holds (true) or `milliseconds` have passed
    // (false). `everyStep` runs after each message or wait, to watch the state as it goes.
    bool pumpUntil(const std::function<bool()>& condition, int milliseconds,
                   const std::function<void()>& everyStep = {}) {
        const std::int64_t until = steadyMs() + milliseconds;
        for (;;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    return condition();
                }
                if (!window_->translateShortcut(message) && !IsDialogMessageW(handle(), &message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
                if (everyStep) {
                    everyStep();
                }
            }
            if (condition()) {
                return true;
            }
            const std::int64_t left = until - steadyMs();
            if (left <= 0) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                      static_cast<DWORD>(std::min<std::int64_t>(left, 5)),
                                      QS_ALLINPUT);
        }
    }

    void click(int id) {
        SendMessageW(handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control(id)));
        pump(20);
    }

    // A media key, as the system sends it: taken at once, run from the message loop.
    void mediaKey(int command) {
        CHECK_EQ(number(SendMessageW(handle(), WM_APPCOMMAND, reinterpret_cast<WPARAM>(handle()),
                                     MAKELPARAM(0, command))),
                 std::int64_t{TRUE});
        pump(20);
    }

    // A media key whose command is to bring about `done`: returns the time it did, as soon
    // as the window's loop has run it.
    std::int64_t mediaKeyUntil(int command, const std::function<bool()>& done) {
        SendMessageW(handle(), WM_APPCOMMAND, reinterpret_cast<WPARAM>(handle()),
                     MAKELPARAM(0, command));
        CHECK(pumpUntil(done, 2000));
        return steadyMs();
    }

    // A key with Ctrl or Alt held, as the keyboard sends it to the focused control.
    void shortcut(BYTE modifier, WPARAM key) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[modifier] = 0x80;
        SetKeyboardState(keys);
        HWND target = GetFocus() != nullptr ? GetFocus() : handle();
        if (modifier == VK_MENU) {
            // With Alt held, a key comes as a system key, its context bit set.
            PostMessageW(target, WM_SYSKEYDOWN, key, static_cast<LPARAM>(0x20000001));
            PostMessageW(target, WM_SYSKEYUP, key, static_cast<LPARAM>(0xE0000001));
        } else {
            PostMessageW(target, WM_KEYDOWN, key, 1);
            PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        }
        pump(30);
        keys[modifier] = 0;
        SetKeyboardState(keys);
    }

    // Plays the entry at `index` from the stopped list: chosen while stopped, then Play.
    void playFrom(int index) {
        if (state().clock.on()) {
            click(MainWindow::kCmdStopId);
        }
        window_->form().chooseEntry(index);
        click(MainWindow::kCmdPlayId);
    }

private:
    velquist::RecordingPlatform system_;
    std::optional<MainWindow> window_;
};

// The steering buttons that can be pressed.
struct Enabled {
    bool pause = false;
    bool previous = false;
    bool stop = false;
    bool next = false;
};
// Stopped: none; on the first entry, all but Previous; on a later entry, all.
constexpr Enabled kNoneEnabled{};
constexpr Enabled kFirstEntryEnabled{.pause = true, .previous = false, .stop = true, .next = true};
constexpr Enabled kLaterEntryEnabled{.pause = true, .previous = true, .stop = true, .next = true};

// What the window is to show after an event: where the list stands, the Pause button's
// caption and which steering buttons can be pressed.
struct Shown {
    std::string position;
    std::string pauseCaption;
    Enabled enabled;
};

// The list of kEntries entries, as the window shows it while stopped.
const char* const kListStopped = "4 entries, 30:03";

// `position` with the seconds counted of the playing entry ("1 / 4, 0:00 / 0:03") one more:
// under Wine on a busy machine the play clock may tick between the event and the check. A text
// that counts nothing comes back as it is.
std::string oneSecondLater(const std::string& position) {
    const std::size_t count = position.find(", ");
    const std::size_t colon = position.find(':', count == std::string::npos ? 0 : count);
    if (count == std::string::npos || colon == std::string::npos || colon + 2 >= position.size() ||
        position.find(" entries") != std::string::npos) {
        return position;
    }
    const int seconds = (position[colon + 1] - '0') * 10 + (position[colon + 2] - '0') + 1;
    if (seconds >= 60) {
        return position;
    }
    std::string later = position;
    later[colon + 1] = static_cast<char>('0' + seconds / 10);
    later[colon + 2] = static_cast<char>('0' + seconds % 10);
    return later;
}

void checkShown(Harness& h, const std::string& when, const Shown& expected) {
    check::setCase("shown " + when);
    const std::string position = textOf(h.control(MainWindow::kLblPositionId));
    if (position != oneSecondLater(expected.position) || !h.state().clock.running()) {
        CHECK_EQ(position, expected.position);
    }
    CHECK_EQ(textOf(h.control(MainWindow::kCmdPauseId)), expected.pauseCaption);
    const auto enabled = [&h](int id) { return IsWindowEnabled(h.control(id)) != FALSE; };
    CHECK_EQ(enabled(MainWindow::kCmdPauseId), expected.enabled.pause);
    CHECK_EQ(enabled(MainWindow::kCmdPreviousId), expected.enabled.previous);
    CHECK_EQ(enabled(MainWindow::kCmdStopId), expected.enabled.stop);
    CHECK_EQ(enabled(MainWindow::kCmdNextId), expected.enabled.next);
}

// The clock's hold, to the millisecond: what a hold keeps of the second, when the next tick
// comes after the release, and the timer's return to whole seconds.
void checkClockPeriod() {
    struct Row {
        const char* name;
        std::int64_t tickAt;    // the last tick before the hold, after the start at 0
        std::int64_t holdAt;    // the hold
        std::uint32_t kept;     // what the hold keeps of the second
        std::int64_t releaseAt; // the release
        std::int64_t rest;      // the interval to the next tick
    };
    const Row rows[] = {
        {"held at the start of a second", 1000, 1000, 0, 5000, 1000},
        {"held in the middle of a second", 2000, 2400, 400, 9000, 600},
        {"held just before a tick", 1000, 1999, 999, 1999, 1},
        {"held after a late tick's time", 1000, 2500, 999, 3000, 1},
        {"held in the first second", 0, 250, 250, 250, 750},
    };
    for (const Row& row : rows) {
        check::setCase(std::string("clock: ") + row.name);
        ClockPeriod clock(1000);
        clock.switchOn(0);
        bool wholeAgain = false;
        for (std::int64_t t = 1000; t <= row.tickAt; t += 1000) {
            CHECK(clock.tick(t, wholeAgain));
            CHECK(!wholeAgain);
        }
        CHECK_EQ(static_cast<std::int64_t>(clock.hold(row.holdAt)), std::int64_t{row.kept});
        // A tick the timer had queued counts nothing while held; holding again keeps the hold.
        CHECK(!clock.tick(row.holdAt + 10, wholeAgain));
        CHECK_EQ(static_cast<std::int64_t>(clock.hold(row.holdAt + 300)), std::int64_t{row.kept});
        CHECK_EQ(clock.release(row.releaseAt).value_or(-1), row.rest);
        CHECK(!clock.release(row.releaseAt).has_value());
        // The rest of the second runs out: the tick counts, and the timer goes back to whole
        // seconds; the next tick is an ordinary one.
        CHECK(clock.tick(row.releaseAt + row.rest, wholeAgain));
        CHECK(wholeAgain);
        CHECK(clock.tick(row.releaseAt + row.rest + 1000, wholeAgain));
        CHECK(!wholeAgain);
        // Held again a quarter second into that second: the new hold measures from its tick.
        CHECK_EQ(static_cast<std::int64_t>(clock.hold(row.releaseAt + row.rest + 1250)),
                 std::int64_t{250});
    }
    check::setCase("clock: switching forgets a hold");
    ClockPeriod clock(1000);
    CHECK_EQ(static_cast<std::int64_t>(clock.hold(100)), std::int64_t{0}); // off: nothing held
    CHECK(!clock.release(200).has_value());
    clock.switchOn(0);
    clock.hold(300);
    clock.switchOn(1000);
    CHECK(!clock.held());
    CHECK(!clock.release(1100).has_value());
    bool wholeAgain = true;
    CHECK(clock.tick(2000, wholeAgain));
    CHECK(!wholeAgain);
    clock.hold(2100);
    clock.switchOff();
    CHECK(!clock.tick(3000, wholeAgain));
    CHECK(!clock.release(3000).has_value());
}

// The Play/Pause key pauses the entry for a while and resumes it: the entry ends its time
// after it started plus the time it was paused, never sooner. The count stands while paused,
// the player is suspended and resumed, and the window shows the pause.
void checkPausedEntryEndsLater() {
    Harness h;
    check::setCase("pause key: Play");
    // The clock starts inside the click's handler.
    const std::int64_t started = steadyMs();
    h.click(MainWindow::kCmdPlayId);
    CHECK(h.state().clock.on());
    checkShown(
        h, "while the first entry plays",
        {.position = "1 / 4, 0:00 / 0:03", .pauseCaption = "Pause", .enabled = kFirstEntryEnabled});

    // Paused some way into the second second of the entry.
    std::int64_t tickedAt = 0;
    CHECK(h.pumpUntil([&] { return h.state().txtSpcTimer >= 1; }, 5000,
                      [&] {
                          if (tickedAt == 0 && h.state().txtSpcTimer >= 1) {
                              tickedAt = steadyMs();
                          }
                      }));
    if (tickedAt == 0) {
        tickedAt = steadyMs();
    }
    h.pump(400);
    check::setCase("pause key: pressed to pause");
    const std::int64_t pausedAt =
        h.mediaKeyUntil(APPCOMMAND_MEDIA_PLAY_PAUSE, [&] { return h.state().clock.paused(); });
    CHECK(h.state().clock.paused());
    const std::int64_t counted = h.state().txtSpcTimer;
    CHECK_EQ(counted, std::int64_t{1});
    // What the clock kept of the second is what passed since its tick (within the loop's
    // own steps).
    const std::int64_t kept = h.state().clock.heldIntoSecondMs();
    CHECK(kept >= 0 && kept <= 999);
    CHECK(kept + 150 >= pausedAt - tickedAt && kept <= pausedAt - tickedAt + 150);
    CHECK_EQ(h.system().pauses.back(), std::string("pause 101 suspended"));
    checkShown(h, "while paused",
               {.position = "1 / 4, 0:01 / 0:03, paused",
                .pauseCaption = "Resume",
                .enabled = kFirstEntryEnabled});

    check::setCase("pause key: the count stands while paused");
    constexpr int kPausedMs = 2500;
    h.pump(kPausedMs);
    CHECK(h.state().clock.paused());
    CHECK_EQ(h.state().txtSpcTimer, counted);
    CHECK_EQ(h.state().txtSpcCount, std::int64_t{0});

    check::setCase("pause key: pressed to resume");
    const std::int64_t resumedAt =
        h.mediaKeyUntil(APPCOMMAND_MEDIA_PLAY_PAUSE, [&] { return !h.state().clock.paused(); });
    CHECK(!h.state().clock.paused());
    CHECK_EQ(h.system().pauses.back(), std::string("resume 101 suspended"));
    checkShown(
        h, "once resumed",
        {.position = "1 / 4, 0:01 / 0:03", .pauseCaption = "Pause", .enabled = kFirstEntryEnabled});

    check::setCase("pause key: the entry ends its time plus the pause after it started");
    CHECK(h.pumpUntil([&] { return h.state().txtSpcCount == 1; }, 10000));
    const std::int64_t played = steadyMs() - started - (resumedAt - pausedAt);
    // Never sooner than its time; later only by the timer's lateness on a busy machine, and
    // by less than a second: a second lost or counted twice would show.
    CHECK(played >= kFirstEntrySeconds * 1000 - 60);
    CHECK(played < kFirstEntrySeconds * 1000 + 900);
    CHECK_EQ(h.system().closeRequests.size(), std::size_t{1});
    CHECK_EQ(h.system().launchedPaths().size(), std::size_t{2});
    CHECK_EQ(h.state().txtSpcTimer, std::int64_t{0});
    checkShown(h, "once the next entry plays",
               {.position = "2 / 4, 0:00 / 10:00",
                .pauseCaption = "Pause",
                .enabled = kLaterEntryEnabled});
}

// The steering buttons and their shortcuts, as the listener uses them.
void checkButtonsAndShortcuts() {
    Harness h;
    checkShown(h, "with a list and nothing playing",
               {.position = kListStopped, .pauseCaption = "Pause", .enabled = kNoneEnabled});
    struct Step {
        const char* name;
        std::function<void(Harness&)> act;
        bool clockOn;
        bool paused;
        std::int64_t entry;
        std::size_t launches; // in all, since the list was opened
        Shown shown;
    };
    const auto click = [](int id) { return [id](Harness& h) { h.click(id); }; };
    const auto shortcut = [](BYTE modifier, WPARAM key) {
        return [modifier, key](Harness& h) { h.shortcut(modifier, key); };
    };
    const auto mediaKey = [](int command) {
        return [command](Harness& h) { h.mediaKey(command); };
    };
    const Step steps[] = {
        {.name = "Play (Ctrl+P)",
         .act = shortcut(VK_CONTROL, 'P'),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Pause button",
         .act = click(MainWindow::kCmdPauseId),
         .clockOn = true,
         .paused = true,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03, paused",
                   .pauseCaption = "Resume",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Resume button",
         .act = click(MainWindow::kCmdPauseId),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Pause (Ctrl+Space)",
         .act = shortcut(VK_CONTROL, VK_SPACE),
         .clockOn = true,
         .paused = true,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03, paused",
                   .pauseCaption = "Resume",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Resume (Ctrl+Space)",
         .act = shortcut(VK_CONTROL, VK_SPACE),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Previous on the first entry: nothing",
         .act = click(MainWindow::kCmdPreviousId),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 1,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Next button",
         .act = click(MainWindow::kCmdNextId),
         .clockOn = true,
         .paused = false,
         .entry = 1,
         .launches = 2,
         .shown = {.position = "2 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Next (Alt+Right)",
         .act = shortcut(VK_MENU, VK_RIGHT),
         .clockOn = true,
         .paused = false,
         .entry = 2,
         .launches = 3,
         .shown = {.position = "3 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Previous button",
         .act = click(MainWindow::kCmdPreviousId),
         .clockOn = true,
         .paused = false,
         .entry = 1,
         .launches = 4,
         .shown = {.position = "2 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Previous (Alt+Left)",
         .act = shortcut(VK_MENU, VK_LEFT),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 5,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Next key",
         .act = mediaKey(APPCOMMAND_MEDIA_NEXTTRACK),
         .clockOn = true,
         .paused = false,
         .entry = 1,
         .launches = 6,
         .shown = {.position = "2 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Previous key",
         .act = mediaKey(APPCOMMAND_MEDIA_PREVIOUSTRACK),
         .clockOn = true,
         .paused = false,
         .entry = 0,
         .launches = 7,
         .shown = {.position = "1 / 4, 0:00 / 0:03",
                   .pauseCaption = "Pause",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Pause key",
         .act = mediaKey(APPCOMMAND_MEDIA_PAUSE),
         .clockOn = true,
         .paused = true,
         .entry = 0,
         .launches = 7,
         .shown = {.position = "1 / 4, 0:00 / 0:03, paused",
                   .pauseCaption = "Resume",
                   .enabled = kFirstEntryEnabled}},
        {.name = "Next while paused",
         .act = click(MainWindow::kCmdNextId),
         .clockOn = true,
         .paused = false,
         .entry = 1,
         .launches = 8,
         .shown = {.position = "2 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Stop button",
         .act = click(MainWindow::kCmdStopId),
         .clockOn = false,
         .paused = false,
         .entry = 1,
         .launches = 8,
         .shown = {.position = kListStopped, .pauseCaption = "Pause", .enabled = kNoneEnabled}},
        {.name = "Ctrl+Space while stopped: nothing",
         .act = shortcut(VK_CONTROL, VK_SPACE),
         .clockOn = false,
         .paused = false,
         .entry = 1,
         .launches = 8,
         .shown = {.position = kListStopped, .pauseCaption = "Pause", .enabled = kNoneEnabled}},
        {.name = "Play/Pause key while stopped: Play",
         .act = mediaKey(APPCOMMAND_MEDIA_PLAY_PAUSE),
         .clockOn = true,
         .paused = false,
         .entry = 1,
         .launches = 9,
         .shown = {.position = "2 / 4, 0:00 / 10:00",
                   .pauseCaption = "Pause",
                   .enabled = kLaterEntryEnabled}},
        {.name = "Stop (Ctrl+S)",
         .act = shortcut(VK_CONTROL, 'S'),
         .clockOn = false,
         .paused = false,
         .entry = 1,
         .launches = 9,
         .shown = {.position = kListStopped, .pauseCaption = "Pause", .enabled = kNoneEnabled}},
    };
    for (const Step& step : steps) {
        step.act(h);
        check::setCase(step.name);
        CHECK_EQ(h.state().clock.on(), step.clockOn);
        CHECK_EQ(h.state().clock.paused(), step.paused);
        CHECK_EQ(h.state().txtSpcCount, step.entry);
        CHECK_EQ(h.system().launchedPaths().size(), step.launches);
        checkShown(h, std::string("after ") + step.name, step.shown);
    }
    // Every pause was let go: as many resumes as pauses, each of the suspended player.
    check::setCase("every pause let go");
    int pauses = 0;
    int resumes = 0;
    for (const std::string& line : h.system().pauses) {
        pauses += line == "pause 101 suspended";
        resumes += line == "resume 101 suspended";
    }
    CHECK_EQ(pauses, 3);
    CHECK_EQ(resumes, 3);
}

// Stop clicked with the keyboard on it: the button no longer applies, and the keyboard goes
// to Play. The focus order, with every steering button enabled: today's controls, then Pause,
// Previous, Stop, Next.
void checkFocus() {
    Harness h;
    h.playFrom(1);
    check::setCase("focus order while an entry after the first plays");
    const int order[] = {MainWindow::kCmdOpenId,  MainWindow::kCmdPlayId,
                         MainWindow::kCmbSpcId,   MainWindow::kCmbTimeId,
                         MainWindow::kCmdPauseId, MainWindow::kCmdPreviousId,
                         MainWindow::kCmdStopId,  MainWindow::kCmdNextId};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const HWND expected = h.control(order[(i + 1) % std::size(order)]);
        CHECK(GetNextDlgTabItem(h.handle(), h.control(order[i]), FALSE) == expected);
    }
    check::setCase("Stop with the keyboard on it hands the keyboard to Play");
    SetFocus(h.control(MainWindow::kCmdStopId));
    h.shortcut(VK_CONTROL, 'S');
    CHECK(!h.state().clock.on());
    CHECK(GetFocus() == h.control(MainWindow::kCmdPlayId));
}

// The name box's drop-down: an item picked with the list open plays at once; an arrow key in
// the closed box and Escape in the open list choose nothing.
void checkChosenEntry() {
    Harness h;
    h.playFrom(0);
    const HWND box = h.control(MainWindow::kCmbSpcId);
    const HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
    const auto key = [&](WPARAM k) {
        PostMessageW(edit, WM_KEYDOWN, k, 1);
        PostMessageW(edit, WM_KEYUP, k, static_cast<LPARAM>(0xC0000001));
        h.pump(40);
    };
    SetFocus(edit);

    check::setCase("chosen: Down and Enter in the open list");
    key(VK_F4);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != FALSE);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE);
    CHECK_EQ(h.state().txtSpcCount, std::int64_t{2});
    CHECK(h.state().clock.on());
    CHECK_EQ(h.system().launchedPaths().back(), "/lists/" + nameOf(2));
    CHECK_EQ(h.system().launchedPaths().size(), std::size_t{2});
    checkShown(h, "after an entry was chosen",
               {.position = "3 / 4, 0:00 / 10:00",
                .pauseCaption = "Pause",
                .enabled = kLaterEntryEnabled});

    check::setCase("chosen: Escape in the open list chooses nothing");
    key(VK_F4);
    key(VK_UP);
    key(VK_ESCAPE);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE);
    CHECK_EQ(h.state().txtSpcCount, std::int64_t{2});
    CHECK_EQ(h.system().launchedPaths().size(), std::size_t{2});

    check::setCase("chosen: an arrow key in the closed box only browses");
    key(VK_DOWN);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE);
    CHECK_EQ(h.state().txtSpcCount, std::int64_t{2});
    CHECK_EQ(h.system().launchedPaths().size(), std::size_t{2});

    check::setCase("chosen: a click on an item of the open list");
    key(VK_F4);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(box, &info);
    RECT item{};
    SendMessageW(info.hwndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
    SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
    h.pump(60);
    CHECK(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE);
    CHECK_EQ(h.state().txtSpcCount, std::int64_t{0});
    CHECK_EQ(h.system().launchedPaths().back(), "/lists/" + nameOf(0));
}

// The tooltips name each button with its shortcut; the symbol buttons carry their names as
// their text, for the system's accessibility (the window never draws it).
void checkTipsAndNames() {
    Harness h;
    struct Row {
        int id;
        const char* tip;
        const char* text;
    };
    const Row rows[] = {
        {MainWindow::kCmdOpenId, velquist::kCmdOpenTip, "Open Spc List"},
        {MainWindow::kCmdPlayId, velquist::kCmdPlayTip, "Play"},
        {MainWindow::kCmdPauseId, velquist::kCmdPauseTip, velquist::kPauseCaption},
        {MainWindow::kCmdPreviousId, velquist::kCmdPreviousTip,
         velquist::kCmdPreviousAccessibleName},
        {MainWindow::kCmdStopId, velquist::kCmdStopTip, velquist::kCmdStopAccessibleName},
        {MainWindow::kCmdNextId, velquist::kCmdNextTip, velquist::kCmdNextAccessibleName},
    };
    // The window's tooltip control: a window of this thread owned by the main window.
    struct Search {
        HWND owner;
        HWND tips;
    } search{h.handle(), nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == s.owner) {
                s.tips = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    check::setCase("tooltips: the window has them");
    CHECK(search.tips != nullptr);
    for (const Row& row : rows) {
        check::setCase(std::string("tooltip and text of ") + row.text);
        CHECK_EQ(textOf(h.control(row.id)), std::string(row.text));
        if (search.tips == nullptr) {
            continue;
        }
        wchar_t text[128] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = h.handle();
        tool.uId = reinterpret_cast<UINT_PTR>(h.control(row.id));
        tool.uFlags = TTF_IDISHWND;
        tool.lpszText = text;
        SendMessageW(search.tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
        CHECK_EQ(narrow(text), std::string(row.tip));
    }
    check::setCase("symbol buttons are drawn by the window");
    for (const int id :
         {MainWindow::kCmdPreviousId, MainWindow::kCmdStopId, MainWindow::kCmdNextId}) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(h.control(id), GWL_STYLE));
        CHECK_EQ(static_cast<std::int64_t>(style & BS_TYPEMASK), std::int64_t{BS_OWNERDRAW});
    }
}

// A paused player is let go when the program ends: the session ending, and the window closing.
void checkPausedPlayerLetGo() {
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool windowGoes;
    };
    const Row rows[] = {
        {"the session ends", WM_ENDSESSION, TRUE, false},
        {"the window closes", WM_CLOSE, 0, true},
    };
    for (const Row& row : rows) {
        Harness h;
        h.playFrom(0);
        h.click(MainWindow::kCmdPauseId);
        check::setCase(std::string("let go when ") + row.name);
        CHECK(h.state().clock.paused());
        SendMessageW(h.handle(), row.message, row.wParam, 0);
        h.pump(30);
        CHECK_EQ(h.system().pauses.back(), std::string("resume 101 suspended"));
        CHECK(!h.state().clock.paused());
        CHECK_EQ(IsWindow(h.handle()) == FALSE, row.windowGoes);
    }
}

} // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    checkClockPeriod();
    checkTipsAndNames();
    checkButtonsAndShortcuts();
    checkFocus();
    checkChosenEntry();
    checkPausedPlayerLetGo();
    checkPausedEntryEndsLater();
    CoUninitialize();
    return check::finish();
}
