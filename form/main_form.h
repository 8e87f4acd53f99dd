#pragma once

#include "core/working_state.h"
#include "form/held_messages.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velquist {

// The program's logic behind its one window: the working state and the handlers of the
// window's events, under their names. Each front end forwards its window's events here and
// shows the state; the handlers reach the outside world only through the platform.
//
// Messages of work that may give many (lists opened together, commands run one after another)
// are held and shown as one box when it is done: see HeldMessages.
class MainForm {
public:
    explicit MainForm(Platform platform)
        : messages_(platform.window), platform_(platform, messages_) {}
    // The handlers' platform shows messages through the form's own HeldMessages.
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    void Form_Load();     // the window loads
    void cmdOpen_Click(); // "Open Spc List" (which runs the scanner, Command1_Click)
    // "Play": starts the current entry; while paused, resumes instead.
    void cmdPlay_Click();
    void Timer1_Timer(); // a tick of the play clock

    // Opens the list at `path` (a full path) as "Open Spc List" does once a list is chosen,
    // its messages shown as they come: for the tests and benchmarks that open one list by
    // path. The front ends open what they are given through openPaths.
    void openList(const std::string& path);

    // Opens `paths` (full paths), in order, wherever lists, SPC files and folders come
    // together (the command line, a drop, a hand-over): see openPaths in
    // playlist/open_paths.h.
    void openPaths(const std::vector<std::string>& paths);

    // The listener steers, from the window's buttons, the desktop's media controls and the
    // media keys alike. Pause holds the entry and its player, Resume lets them go on,
    // play resumes or presses "Play" unless an entry plays already. Stop, Next and Previous
    // end the entry's player at once, as its time would; with the clock off they do nothing.
    void pause();
    void resume();
    // The window's Pause button (Resume while paused) and its shortcut: pauses while an entry
    // plays, resumes while paused, and does nothing while stopped.
    void pauseOrResume();
    // The media keys' Play/Pause: as pauseOrResume, and while stopped presses "Play".
    void playPause();
    void play();
    void stopPlaying();
    void nextEntry();
    void previousEntry();

    // The listener chose entry `index` from the name box's list: see chooseEntry in
    // playback/steering.h.
    void chooseEntry(std::int64_t index);

    // The entry's player, `player` as its launch identified it, was paused or plays again in
    // its own window: the count follows. Reports about another player are ignored.
    void playerPaused(const PlayerIdentity& player);
    void playerPlays(const PlayerIdentity& player);

    // The program ends (its window closes, the session ends, it is asked to end): the entry's
    // player is ended as Stop ends it (a held one continued only to be ended), never left to
    // play on. Nothing happens while stopped, so a second call does nothing.
    void closing();

    // Holds the handlers' messages from here until the matching releaseMessages, which shows
    // them as one box, unless `keepCollected` (see HeldMessages::release). The window holds
    // them while its queued commands run.
    void holdMessages() { messages_.hold(); }
    void releaseMessages(bool keepCollected = false) { messages_.release(keepCollected); }

    WorkingState& state() { return state_; }
    const WorkingState& state() const { return state_; }

private:
    HeldMessages messages_; // before the platform that shows messages through it
    Platform platform_;
    WorkingState state_;
};

} // namespace velquist
