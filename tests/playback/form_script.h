#pragma once

#include "form/main_form.h"
#include "platform/fake/recording_platform.h"

#include <string>

namespace velquist {

// Runs a script of user actions and clock ticks against the form, a line of actions
// separated by ";":
//   play              "Play" is clicked
//   tick [N]          the clock ticks once, or N times
//   time TEXT         the user types TEXT into the time box
//   name TEXT         the user types TEXT into the name box
//   open PATH TEXT    a list file PATH holding TEXT (each "|" a line end) is opened
//   next, stop, resume  the desktop's media controls: Next, Stop and Play
//   pause, unpause, playpause, previous  Pause, Resume, Play/Pause and Previous
//   pause-resume      the window's Pause button (Resume while paused)
//   choose N          entry N is chosen from the name box's list
//   player-paused, player-plays  the entry's player paused, or plays again, in its own window
//   closing           the program ends
// An unknown action fails the running test.
void runFormScript(MainForm& form, RecordingPlatform& platform, const std::string& script);

} // namespace velquist
