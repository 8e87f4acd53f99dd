#pragma once

// The one way out of Velquist's logic: every service of the operating system and of the
// window that the handlers call. The logic is written against these interfaces only; the
// Linux and Windows backends, the Qt window and the tests' recording fake implement them.
//
// All texts are UTF-8. No type of Qt, X11 or Windows appears here.

#include "platform/platform_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace velquist {

// How the window lets the system wait on another program (a player's control on the bus, a
// player closing): `call` runs while the window goes on drawing and answering, taking no user
// input meanwhile. Returns whether `call` ended within the deadline of the event being
// handled; past it, `call` runs on to its end alone, so it must own everything it touches.
class Waiting {
public:
    virtual ~Waiting() = default;
    virtual bool await(std::function<void()> call) = 0;
};

// Services of the operating system.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The window's way to wait (nothing: none, when the window goes), for the services that
    // wait on other programs. Without one they run to their end. Systems whose services never
    // wait on other programs need none.
    virtual void waitThrough(Waiting* /*waiting*/) {}

    // Has the desktop open `path` with the program registered for SPC files, with
    // `workingDirectory` as that program's working directory.
    virtual LaunchResult openWithSpcPlayer(const std::string& path,
                                           const std::string& workingDirectory) = 0;

    // The top-level window whose title equals `title` (ASCII letter case ignored), or 0.
    // Where several do, a window of `preferred` (or of a process it started) comes first,
    // else the one highest in the stack.
    virtual WindowId findWindow(const std::string& title, const PlayerIdentity& preferred) = 0;

    // The entry's player, found from what its launch told: the process started, when it
    // still runs; else the application the desktop started by name; else the running player
    // that plays the launch's file. Not found when none of them runs. The program itself is
    // never found.
    virtual EntryPlayer findEntryPlayer(const PlayerIdentity& launched) = 0;

    // The top-level window of `player` or of a process it started (directly or further
    // down): its main window before any dialog, the one highest in the stack first; 0 when
    // there is none or `player` is not known. A window of any other process is never returned.
    virtual WindowId findPlayerWindow(const PlayerIdentity& player) = 0;

    // Asks the player, through the control that players offer the desktop, to quit (false
    // when it offers none or cannot quit) or to stop playing and keep running (false when it
    // offers none).
    virtual bool askPlayerToQuit(const PlayerIdentity& player) = 0;
    virtual bool askPlayerToStop(const PlayerIdentity& player) = 0;

    // Asks the player's process and the processes it started, those first, to end, the way
    // the system asks a program to end cleanly; never forces them. False when the player no
    // longer runs or the system has no such request.
    virtual bool terminatePlayer(const PlayerIdentity& player) = 0;

    // The entry that `player` was started for has ended: whatever the system holds to
    // follow that process is given back. The process itself is left alone.
    virtual void releasePlayer(const PlayerIdentity& player) = 0;

    // Fades the sound of the player that `launched` started (its process and those it
    // started), or of the user's own player it handed the file to, as `fade` says. Called
    // again for the same player, the fade follows the new times from the volume it has
    // reached. Returns at once; where the sound cannot be reached (no sound server, no sound
    // of the player found, a refusal), nothing happens and nothing is reported.
    virtual void fadePlayerSound(const PlayerIdentity& launched, const SoundFade& fade) = 0;

    // Ends the fade of the player that `launched` started and puts back the volume it had
    // before, as `when` says, for its sound now and for what the sound server remembers of
    // it. Nothing happens when that player is not fading. Returns at once.
    virtual void restorePlayerSound(const PlayerIdentity& launched, SoundRestore when) = 0;

    // Asks the window to close, politely: it may refuse. False when no request could be made.
    virtual bool postCloseRequest(WindowId window) = 0;

    // A window was asked to close for the entry that `launched` started. When the entry's
    // player would be handed the next entry's file while it closes (a player the desktop
    // starts by name, or one that keeps one copy running), waits a moment, at most a second,
    // for it to be gone, so that the file is not lost with it. Returns at once otherwise.
    virtual void awaitClosingPlayer(const PlayerIdentity& launched) = 0;

    // The process's current directory, without a final separator except at a root.
    virtual std::string currentDirectory() = 0;
    virtual bool setCurrentDirectory(const std::string& folder) = 0;

    // The folder that holds the program's executable.
    virtual std::string programFolder() = 0;

    // The file lookup: true when an ordinary file (not a folder) is at `path`. A path that
    // cannot be formed on this system (a NUL, too long) is simply not a file.
    virtual bool isOrdinaryFile(const std::string& path) = 0;

    // The whole content of a file, unless it holds more than kLargestReadableFile bytes.
    virtual FileContents readFile(const std::string& path) = 0;

    virtual PathStyle pathStyle() const = 0;
};

// Services of the program's window and its toolkit.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    // A modal message box titled with the program's name; returns when the user closes it.
    virtual void showMessage(const std::string& text, MessageStyle style) = 0;

    // The modal Open dialog: `title` in its caption, one file type `filterName` matching
    // `pattern`, no check that a typed name exists, first showing the current directory.
    // Returns the chosen file's full path, or nothing on Cancel.
    virtual std::optional<std::string> chooseFileToOpen(const std::string& title,
                                                        const std::string& filterName,
                                                        const std::string& pattern) = 0;

    // Switches the one-second play clock. Switching it on (also when it runs) starts a
    // fresh one-second period.
    virtual void setClockRunning(bool on) = 0;
};

// Everything the logic calls: the operating system's services and the window's, side by side.
struct Platform {
    SystemServices& system;
    WindowServices& window;

    Platform(SystemServices& systemServices, WindowServices& windowServices)
        : system(systemServices), window(windowServices) {}
    // Both from one object that offers both (the tests' recording platform).
    template <class Both, class = std::enable_if_t<std::is_base_of_v<SystemServices, Both> &&
                                                   std::is_base_of_v<WindowServices, Both>>>
    Platform(Both& both) : system(both), window(both) {}
};

// The operating system's services on the system the program is built for (the backend in
// platform/linux or platform/win32).
std::unique_ptr<SystemServices> makeNativeSystem();

} // namespace velquist
