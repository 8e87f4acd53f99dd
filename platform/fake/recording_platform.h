#pragma once

// A platform for the logic's tests: it answers from what the test set up and records every
// call it gets, in order, so a test can check what the logic asked of the outside world.
// Tests check outcomes (what was opened, closed, ended, shown) and read the whole log only
// where the order of calls is the point.

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

// One class for every service: the system hands out the recording platform itself as its
// files, its players and their sound.
class RecordingPlatform : public System,
                          public Files,
                          public Players,
                          public PlayerSound,
                          public WindowServices {
public:
    struct Launch {
        std::string path;
        std::string workingDirectory;
    };
    struct Message {
        std::string text;
        MessageStyle style;
    };

    // --- What the fake answers (set up by the test) -------------------------------------
    std::string cwd = "/lists";
    std::string folderOfProgram = "/opt/velquist";
    PathStyle style = PathStyle::Posix;
    std::set<std::string> ordinaryFiles;              // paths the file lookup finds
    std::map<std::string, FileContents> fileContents; // what readFile returns, by path
    // The files each folder holds, by the folder's path; any other folder cannot be read.
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, WindowId> windowsByTitle; // exact titles of open windows
    bool closeRequestsSucceed = true;
    LaunchResult launchResult{true, {}, {}};
    // The players that successive launches start, one each, in order; once used up, a launch
    // reports launchResult.player.
    std::deque<PlayerIdentity> startedPlayers;
    std::map<std::uint64_t, WindowId> windowsByPlayer; // by process number
    // More titled windows, the top of the stack first, sought before windowsByTitle; with
    // windowOwners, the process number each window belongs to, for the title's tie-break.
    std::vector<std::pair<std::string, WindowId>> stackedWindows;
    std::map<WindowId, std::uint64_t> windowOwners;
    // What findEntryPlayer finds for a launch, by the process number the launch named (0 for
    // none). A launch not listed finds the process it named, started by Velquist.
    std::map<std::uint64_t, EntryPlayer> foundPlayers;
    // Players, by process number, that offer the control to quit or stop them.
    std::set<std::uint64_t> playersWithControl;
    // What the system has no means for (Players::can); by default it has them all.
    std::set<Players::Capability> missingCapabilities;
    // How pausePlayer pauses each player, by process number; a player not listed cannot be
    // paused (PlayerPause::None).
    std::map<std::uint64_t, PlayerPause> pauseMeans;
    // What holdClock answers: the milliseconds of the second counted when the clock is held.
    std::uint32_t clockIntoSecondMs = 0;
    std::deque<std::optional<std::string>> dialogAnswers; // one file each; nothing = Cancel
    // Several files chosen at once, answered before dialogAnswers; an empty one is Cancel.
    std::deque<std::vector<std::string>> dialogSelections;
    bool setCurrentDirectorySucceeds = true;
    // Runs while a message box is "open", before showMessage returns.
    std::function<void(const Message&)> whileMessageShown;
    // Opening a file makes a window with this title appear (name + suffix), when set.
    std::function<void(const Launch&)> onLaunch;

    // --- What the logic did (recorded) --------------------------------------------------
    std::vector<std::string> log; // every call, in order, as one readable line each
    std::vector<Launch> launches;
    std::vector<std::string> lookups;
    std::vector<WindowId> closeRequests;
    std::vector<PlayerIdentity> releasedPlayers;
    // Every player closed, quit, stopped or asked to end, as "close 1010", "quit 101",
    // "stop 101", "terminate 101".
    std::vector<std::string> endings;
    std::vector<Message> messages;
    std::vector<bool> clockSwitches;
    bool clockRunning = false;
    bool clockHeld = false; // held by a pause, until released or switched
    // Every player paused and resumed, in order, as "pause 101 control", "resume 101
    // suspended" (a player that could not be paused: "pause 101 none").
    std::vector<std::string> pauses;
    // Each wait for a closing player: what its launch told, the call just before it, and how
    // many launches there had been.
    struct Await {
        PlayerIdentity launched;
        std::string after;
        std::size_t launchesBefore = 0;
    };
    std::vector<Await> awaits;
    // Every end fade asked for and every volume put back, in order, as "fade 101 2000/5000"
    // (the fade's length, then the time to silence, in ms) and "restore 101 at-once",
    // "restore 101 after-stop", "restore 101 after-close", and "hold 101" for a fade held by a
    // pause.
    std::vector<std::string> soundChanges;

    // --- Outcomes, read plainly -----------------------------------------------------------
    // The path of each file opened with the SPC player, in order.
    std::vector<std::string> launchedPaths() const;
    // The text of each message shown, in order.
    std::vector<std::string> messageTexts() const;
    // The process number of each player given back, in order.
    std::vector<std::uint64_t> releasedProcesses() const;
    // The lines of `log` that start with one of `kinds` ("find ", "locate "...), in order: for
    // the few tests whose point is the order of some calls, or that a call was never made.
    std::vector<std::string> calls(std::initializer_list<std::string_view> kinds) const;

    // --- System ---------------------------------------------------------------------------
    Files& files() override { return *this; }
    Players& players() override { return *this; }
    PlayerSound& sound() override { return *this; }

    // --- Files ----------------------------------------------------------------------------
    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& folder) override;
    std::string programFolder() override;
    bool isOrdinaryFile(const std::string& path) override;
    FileContents readFile(const std::string& path) override;
    FolderFiles listFiles(const std::string& folder) override;
    PathStyle pathStyle() const override { return style; }

    // --- Players --------------------------------------------------------------------------
    bool can(Capability capability) const override {
        return missingCapabilities.count(capability) == 0;
    }
    LaunchResult openWithSpcPlayer(const std::string& path,
                                   const std::string& workingDirectory) override;
    WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) override;
    EntryPlayer findEntryPlayer(const PlayerIdentity& launched) override;
    WindowId findPlayerWindow(const PlayerIdentity& player) override;
    bool postCloseRequest(WindowId window) override;
    void awaitClosingPlayer(const PlayerIdentity& launched) override;
    bool askPlayerToQuit(const PlayerIdentity& player) override;
    bool askPlayerToStop(const PlayerIdentity& player) override;
    bool terminatePlayer(const PlayerIdentity& player) override;
    void releasePlayer(const PlayerIdentity& player) override;
    void followPauses(const PlayerIdentity& launched) override;
    PlayerPause pausePlayer(const PlayerIdentity& launched) override;
    void resumePlayer(const PlayerIdentity& launched, PlayerPause how) override;

    // --- PlayerSound ----------------------------------------------------------------------
    void fade(const PlayerIdentity& launched, const SoundFade& soundFade) override;
    void restore(const PlayerIdentity& launched, SoundRestore when) override;
    void hold(const PlayerIdentity& launched) override;

    // --- WindowServices -------------------------------------------------------------------
    void showMessage(const std::string& text, MessageStyle style) override;
    std::vector<std::string> chooseFilesToOpen(const std::string& title,
                                               const std::vector<FileFilter>& filters) override;
    void setClockRunning(bool on) override;
    std::uint32_t holdClock() override;
    void releaseClock() override;

private:
    // Logs "REQUEST <process>"; an ending too when the player offers the control.
    bool askThroughControl(const std::string& request, const PlayerIdentity& player);
};

} // namespace velquist
