#pragma once

// The values that cross the platform's services: what the logic hands them and what they
// answer. Plain data: no service, and no type of Qt, X11 or Windows. All texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velquist {

// A top-level window of another program, as found by its title. 0 means "no window".
using WindowId = std::uint64_t;

// How an entry's name is joined to the current directory (see joinEntryPath in core/paths.h).
enum class PathStyle {
    Windows, // directory + "\" + name, used as it stands
    Posix,   // directory + "/" + name, with every "\" in the name read as "/"
};

// One file type of the Open dialog: its name as shown and its pattern.
struct FileFilter {
    std::string name;    // "Spc List (*.spl)"
    std::string pattern; // "*.spl"
};

// The two kinds of message box the program shows.
enum class MessageStyle {
    Plain,   // OK alone, no icon
    Warning, // a warning icon and OK
};

// The entry's player as the launch identifies it; the logic only keeps it and hands it back.
// `process` 0 means "no process known" (the desktop did not say, or handed the file to a
// program that was already running or that it starts by other means); the other fields then
// let the system find the player afterwards.
struct PlayerIdentity {
    std::uint64_t process = 0; // the system's process number
    // When that process started, in the system's own units: a process number that a later
    // process reuses never matches, because that process started at another time.
    std::uint64_t startTime = 0;
    // The application the desktop asked to open the file, by the desktop's own name for it,
    // when the desktop starts it by a means that names no process; empty otherwise.
    std::string application{};
    // The file the launch opened; empty when the system does not follow players by file.
    std::string file{};
    // When the launch was made, in startTime's units: a player whose process began earlier
    // is the user's own.
    std::uint64_t launchTime = 0;

    bool known() const { return process != 0; }
    // Whether the system has anything to find the entry's player by.
    bool followable() const { return known() || !application.empty() || !file.empty(); }
    friend bool operator==(const PlayerIdentity&, const PlayerIdentity&) = default;
};

// The entry's player as the system finds it when the entry ends.
struct EntryPlayer {
    PlayerIdentity process; // its process (number and start time); not known when none found
    // Its process began after the launch: it may be closed, quit or asked to end. Otherwise
    // it is the user's own, which is only ever asked to stop playing.
    bool startedByVelquist = false;

    bool found() const { return process.known(); }
};

// The result of asking the desktop to open a file with the SPC player.
struct LaunchResult {
    bool started = false;
    std::string reason;    // why nothing could be started; empty when started
    PlayerIdentity player; // the process started, when the system tells it
};

// The largest file readFile reads: the program reads nothing but list files, and a list of
// 32,767 entries (the most it can hold) with names of 2,048 bytes each still fits.
constexpr std::size_t kLargestReadableFile = std::size_t{64} * 1024 * 1024;

// The bytes of a file, or why they could not be read.
struct FileContents {
    bool ok = false;
    std::string bytes;
    std::string reason;    // empty when ok or too large
    bool tooLarge = false; // the file holds more than kLargestReadableFile bytes: none are read
};

// The ordinary files a folder holds directly (links to files among them), or why the folder
// cannot be read. Names as the folder holds them, in no particular order.
struct FolderFiles {
    bool ok = false;
    std::string reason; // empty when ok
    std::vector<std::string> names;
};

// An entry's end fade: its player's sound is silent `endsInMs` from now, having fallen over
// the last `lengthMs` of that time (all of it when `lengthMs` is the larger).
struct SoundFade {
    std::uint32_t lengthMs = 0;
    std::uint32_t endsInMs = 0;
    friend bool operator==(const SoundFade&, const SoundFade&) = default;
};

// How the entry's player was paused, so that it can be resumed the same way.
enum class PlayerPause {
    None,      // only the count holds: the player offers no way to pause it
    Control,   // through the control that players offer the desktop (asked to pause, to play)
    Suspended, // its processes are held by the system, and must be continued
};

// When a faded player's volume is put back.
enum class SoundRestore {
    // The player plays on (the entry goes on, or "Play" left it playing): at once.
    AtOnce,
    // The player was asked to stop playing at silence and keeps running: once it has stopped.
    AfterStop,
    // The player was asked to end at silence: its sound stays silent while it closes; what the
    // sound server remembers for its next sound is put back at once, and a player still
    // sounding a moment later (it refused to end) is heard again.
    AfterClose,
};

} // namespace velquist
