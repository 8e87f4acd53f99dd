#pragma once

#include "core/working_state.h"
#include "platform/platform.h"

#include <string>

namespace velquist {

// The program's logic behind its one window: the working state and the handlers of the
// window's events, under their names. Each front end forwards its window's events here and
// shows the state; the handlers reach the outside world only through the platform.
class MainForm {
public:
    explicit MainForm(Platform platform) : platform_(platform) {}

    void Form_Load();     // the window loads
    void cmdOpen_Click(); // "Open Spc List" (which runs the scanner, Command1_Click)
    void cmdPlay_Click(); // "Play"
    void Timer1_Timer();  // a tick of the play clock

    // Opens the list at `path` (a full path) as "Open Spc List" does once a list is chosen:
    // for lists given on the command line or dropped on the window.
    void openList(const std::string& path);

    // The desktop's media controls. Next ends the playing entry now, as its time being
    // reached would; Stop stops the clock and asks the entry's player to close; Play presses
    // "Play" unless an entry plays already. Next and Stop do nothing while the clock is off.
    void nextEntry();
    void stopPlaying();
    void play();

    WorkingState& state() { return state_; }
    const WorkingState& state() const { return state_; }

private:
    Platform platform_;
    WorkingState state_;
};

} // namespace velquist
