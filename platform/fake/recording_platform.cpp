/*
 * Implements the recording fake. Each call appends one readable line to `log`, and most also copy
 * that line or their argument into a narrower record such as launches, endings, soundChanges or
 * pauses, then answer from what the test set up. Queued answers (startedPlayers, dialogSelections,
 * dialogAnswers) are used front first, one per call, so their order in the test is the order of
 * the calls that receive them. The outcome helpers at the end read those records back as plain
 * lists.
 */
#include "platform/fake/recording_platform.h"

#include <cctype>

namespace velquist {
namespace {

// Strings of different lengths differ at once; otherwise they are compared position by position
// after ASCII lowercasing, so "SPC Player" equals "spc player".
bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which the C
        // library does not accept.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// The launch is logged and recorded before onLaunch runs, so the hook sees it as launches.back()
// and can add a window that the next findWindow finds. The result starts as a copy of
// launchResult. When that copy reports a start and startedPlayers is not empty, the front player
// replaces its player and is removed. With startedPlayers {101, 102}, launches get 101, then 102,
// then launchResult.player from then on. A failed launch uses up nothing.
LaunchResult RecordingPlatform::openWithSpcPlayer(const std::string& path,
                                                  const std::string& workingDirectory) {
    log.push_back("open " + path + " in " + workingDirectory);
    launches.push_back({path, workingDirectory});
    if (onLaunch) {
        onLaunch(launches.back());
    }
    LaunchResult result = launchResult;
    if (result.started && !startedPlayers.empty()) {
        result.player = startedPlayers.front();
        startedPlayers.pop_front();
    }
    return result;
}

// A process not in windowsByPlayer gets window 0.
WindowId RecordingPlatform::findPlayerWindow(const PlayerIdentity& player) {
    log.push_back("find player " + std::to_string(player.process));
    const auto found = windowsByPlayer.find(player.process);
    return found != windowsByPlayer.end() ? found->second : 0;
}

void RecordingPlatform::releasePlayer(const PlayerIdentity& player) {
    log.push_back("release player " + std::to_string(player.process));
    releasedPlayers.push_back(player);
}

// Candidates are gathered by case-insensitive title: stackedWindows first, in their own order,
// then windowsByTitle in key order. The first candidate owned by the preferred process wins, but
// only when that process is known. Otherwise the first candidate wins, or 0 when none matched.
// Example: stacked {("Player",5),("player",6)} with owners {6:101} gives 6 for a known preferred
// 101, and 5 when the preferred process is unknown.
WindowId RecordingPlatform::findWindow(const std::string& title, const PlayerIdentity& preferred) {
    log.push_back("find " + title);
    lookups.push_back(title);
    std::vector<WindowId> titled;
    for (const auto& [windowTitle, id] : stackedWindows) {
        if (equalIgnoringAsciiCase(windowTitle, title)) {
            titled.push_back(id);
        }
    }
    for (const auto& [windowTitle, id] : windowsByTitle) {
        if (equalIgnoringAsciiCase(windowTitle, title)) {
            titled.push_back(id);
        }
    }
    for (const WindowId id : titled) {
        const auto owner = windowOwners.find(id);
        if (preferred.known() && owner != windowOwners.end() &&
            owner->second == preferred.process) {
            return id;
        }
    }
    return titled.empty() ? 0 : titled.front();
}

// The log line names what the lookup goes by: the process when it is known, else the application,
// else the file. foundPlayers is searched by launched.process whatever that holds. If it is not
// listed there, an unknown launch finds nothing (a default EntryPlayer), and a known one finds its
// own process and start time with the flag set to true.
EntryPlayer RecordingPlatform::findEntryPlayer(const PlayerIdentity& launched) {
    if (launched.known()) {
        log.push_back("locate player " + std::to_string(launched.process));
    } else if (!launched.application.empty()) {
        log.push_back("locate application " + launched.application);
    } else {
        log.push_back("locate file " + launched.file);
    }
    const auto found = foundPlayers.find(launched.process);
    if (found != foundPlayers.end()) {
        return found->second;
    }
    if (!launched.known()) {
        return {};
    }
    return {{launched.process, launched.startTime}, true};
}

bool RecordingPlatform::askPlayerToQuit(const PlayerIdentity& player) {
    return askThroughControl("quit", player);
}

bool RecordingPlatform::askPlayerToStop(const PlayerIdentity& player) {
    return askThroughControl("stop", player);
}

// Every request is logged, but it counts as an ending only when the process is in
// playersWithControl, and that membership is also the answer. With playersWithControl {101}, a
// stop for 101 logs "stop 101", records it in endings and returns true. A stop for 102 is only
// logged and returns false.
bool RecordingPlatform::askThroughControl(const std::string& request,
                                          const PlayerIdentity& player) {
    log.push_back(request + " " + std::to_string(player.process));
    const bool asked = playersWithControl.count(player.process) != 0;
    if (asked) {
        endings.push_back(log.back());
    }
    return asked;
}

// Always succeeds, and always counts as an ending.
bool RecordingPlatform::terminatePlayer(const PlayerIdentity& player) {
    log.push_back("terminate " + std::to_string(player.process));
    endings.push_back(log.back());
    return true;
}

// The line reads "fade <process> <lengthMs>/<endsInMs>".
void RecordingPlatform::fade(const PlayerIdentity& launched, const SoundFade& soundFade) {
    log.push_back("fade " + std::to_string(launched.process) + " " +
                  std::to_string(soundFade.lengthMs) + "/" + std::to_string(soundFade.endsInMs));
    soundChanges.push_back(log.back());
}

// Any SoundRestore other than AtOnce and AfterStop is written as "after-close".
void RecordingPlatform::restore(const PlayerIdentity& launched, SoundRestore when) {
    const char* how = when == SoundRestore::AtOnce      ? "at-once"
                      : when == SoundRestore::AfterStop ? "after-stop"
                                                        : "after-close";
    log.push_back("restore " + std::to_string(launched.process) + " " + how);
    soundChanges.push_back(log.back());
}

void RecordingPlatform::hold(const PlayerIdentity& launched) {
    log.push_back("hold " + std::to_string(launched.process));
    soundChanges.push_back(log.back());
}

namespace {

// Any value other than Control and Suspended is named "none".
const char* pauseName(PlayerPause how) {
    return how == PlayerPause::Control     ? "control"
           : how == PlayerPause::Suspended ? "suspended"
                                           : "none";
}

} // namespace

// This call is only logged and stays out of pauses, which holds only pause and resume lines.
void RecordingPlatform::followPauses(const PlayerIdentity& launched) {
    log.push_back("follow pauses " + std::to_string(launched.process));
}

// A process missing from pauseMeans is paused with PlayerPause::None, and that is still logged,
// recorded and returned.
PlayerPause RecordingPlatform::pausePlayer(const PlayerIdentity& launched) {
    const auto found = pauseMeans.find(launched.process);
    const PlayerPause how = found != pauseMeans.end() ? found->second : PlayerPause::None;
    log.push_back("pause " + std::to_string(launched.process) + " " + pauseName(how));
    pauses.push_back(log.back());
    return how;
}

// Records the means it is passed rather than looking it up, so a test sees whether the logic
// resumes the way the pause went.
void RecordingPlatform::resumePlayer(const PlayerIdentity& launched, PlayerPause how) {
    log.push_back("resume " + std::to_string(launched.process) + " " + pauseName(how));
    pauses.push_back(log.back());
}

// The window and the ending are recorded whatever closeRequestsSucceed says; only the answer
// follows that flag.
bool RecordingPlatform::postCloseRequest(WindowId window) {
    log.push_back("close " + std::to_string(window));
    closeRequests.push_back(window);
    endings.push_back(log.back());
    return closeRequestsSucceed;
}

// Writes no log line. It captures the last line before it (empty when nothing was logged) and the
// count of launches so far, so a test can tell which call the wait followed and whether a new
// launch came first.
void RecordingPlatform::awaitClosingPlayer(const PlayerIdentity& launched) {
    awaits.push_back({launched, log.empty() ? std::string() : log.back(), launches.size()});
}

std::string RecordingPlatform::currentDirectory() {
    return cwd;
}

// A failed change is still logged, and cwd keeps its old value.
bool RecordingPlatform::setCurrentDirectory(const std::string& folder) {
    log.push_back("cd " + folder);
    if (setCurrentDirectorySucceeds) {
        cwd = folder;
    }
    return setCurrentDirectorySucceeds;
}

std::string RecordingPlatform::programFolder() {
    return folderOfProgram;
}

// Matches only a path written exactly as in ordinaryFiles, with no case folding or normalizing.
bool RecordingPlatform::isOrdinaryFile(const std::string& path) {
    log.push_back("lookup " + path);
    return ordinaryFiles.count(path) != 0;
}

// An unknown path gives a failed read that carries a no-such-file error text.
FileContents RecordingPlatform::readFile(const std::string& path) {
    log.push_back("read " + path);
    const auto found = fileContents.find(path);
    if (found == fileContents.end()) {
        return {false, {}, "No such file or directory"};
    }
    return found->second;
}

// An unlisted folder fails with an error text. A listed one succeeds with its files as given.
FolderFiles RecordingPlatform::listFiles(const std::string& folder) {
    log.push_back("list " + folder);
    const auto found = folders.find(folder);
    if (found == folders.end()) {
        return {false, "No such file or directory", {}};
    }
    return {true, {}, found->second};
}

// The message is recorded before whileMessageShown runs, so the hook gets it as messages.back().
// Whatever the hook does happens before showMessage returns, as it would with a modal box.
void RecordingPlatform::showMessage(const std::string& text, MessageStyle messageStyle) {
    log.push_back("message " + text);
    messages.push_back({text, messageStyle});
    if (whileMessageShown) {
        whileMessageShown(messages.back());
    }
}

// The log line appends " | name | pattern" for each filter. dialogSelections answers first, one
// per call. Only when it is empty is dialogAnswers used, where nothing gives an empty result,
// meaning Cancel. With both queues empty, every call cancels.
std::vector<std::string>
RecordingPlatform::chooseFilesToOpen(const std::string& title,
                                     const std::vector<FileFilter>& filters) {
    std::string line = "dialog " + title;
    for (const FileFilter& filter : filters) {
        line += " | " + filter.name + " | " + filter.pattern;
    }
    log.push_back(line);
    if (!dialogSelections.empty()) {
        std::vector<std::string> selection = dialogSelections.front();
        dialogSelections.pop_front();
        return selection;
    }
    if (dialogAnswers.empty()) {
        return {};
    }
    const std::optional<std::string> answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer ? std::vector<std::string>{*answer} : std::vector<std::string>{};
}

std::vector<std::string> RecordingPlatform::launchedPaths() const {
    std::vector<std::string> paths;
    for (const Launch& launch : launches) {
        paths.push_back(launch.path);
    }
    return paths;
}

std::vector<std::string> RecordingPlatform::messageTexts() const {
    std::vector<std::string> texts;
    for (const Message& message : messages) {
        texts.push_back(message.text);
    }
    return texts;
}

std::vector<std::uint64_t> RecordingPlatform::releasedProcesses() const {
    std::vector<std::uint64_t> processes;
    for (const PlayerIdentity& player : releasedPlayers) {
        processes.push_back(player.process);
    }
    return processes;
}

// A line is kept when it starts with any of kinds, compared as a prefix. The break keeps a line
// that matches several kinds from being added twice. "find " matches both "find <title>" and "find
// player 101" lines, and an empty kind matches every line.
std::vector<std::string>
RecordingPlatform::calls(std::initializer_list<std::string_view> kinds) const {
    std::vector<std::string> found;
    for (const std::string& line : log) {
        for (const std::string_view kind : kinds) {
            if (std::string_view(line).substr(0, kind.size()) == kind) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// Switching the clock either way also ends any hold.
void RecordingPlatform::setClockRunning(bool on) {
    log.push_back(on ? "clock on" : "clock off");
    clockSwitches.push_back(on);
    clockRunning = on;
    clockHeld = false;
}

// Answers clockIntoSecondMs as the test set it; releaseClock only clears the hold.
std::uint32_t RecordingPlatform::holdClock() {
    log.push_back("clock held");
    clockHeld = true;
    return clockIntoSecondMs;
}

void RecordingPlatform::releaseClock() {
    log.push_back("clock released");
    clockHeld = false;
}

} // namespace velquist
