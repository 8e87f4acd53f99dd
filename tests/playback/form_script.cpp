/*
 * Splits the script at each ";" and reads each piece as a verb plus optional arguments, calling
 * the matching MainForm handler in script order. "open" first stages the list file's text and the
 * dialog's answer on the platform, then clicks Open. An unknown verb fails the test and skips the
 * remaining actions.
 */
#include "tests/playback/form_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

namespace velquist {

void runFormScript(MainForm& form, RecordingPlatform& platform, const std::string& script) {
    std::istringstream actions(script);
    std::string action;
    while (std::getline(actions, action, ';')) {
        std::istringstream words(action);
        std::string verb;
        words >> verb;
        if (verb == "play") {
            form.cmdPlay_Click();
        } else if (verb == "tick") {
            int count = 1;
            // A bare "tick" leaves count at 1, since extraction at the end of the words fails
            // without writing count.
            words >> count;
            for (int i = 0; i < count; ++i) {
                form.Timer1_Timer();
            }
        } else if (verb == "time" || verb == "name") {
            std::string text;
            // Skipping the whitespace first keeps inner spaces, so "name my song.spc" sets "my
            // song.spc".
            std::getline(words >> std::ws, text);
            (verb == "time" ? form.state().cmbTime : form.state().cmbSpc).currentText = text;
        } else if (verb == "next") {
            form.nextEntry();
        } else if (verb == "stop") {
            form.stopPlaying();
        } else if (verb == "resume") {
            form.play();
        } else if (verb == "pause") {
            form.pause();
        } else if (verb == "unpause") {
            form.resume();
        } else if (verb == "pause-resume") {
            form.pauseOrResume();
        } else if (verb == "playpause") {
            form.playPause();
        } else if (verb == "previous") {
            form.previousEntry();
        } else if (verb == "choose") {
            std::int64_t index = 0;
            words >> index;
            form.chooseEntry(index);
        } else if (verb == "player-paused" || verb == "player-plays") {
            const PlayerIdentity player = form.state().player;
            verb == "player-paused" ? form.playerPaused(player) : form.playerPlays(player);
        } else if (verb == "closing") {
            form.closing();
        } else if (verb == "open") {
            std::string path;
            std::string text;
            words >> path >> text;
            // '|' is the line end because "\n" cannot be written in a script line;
            // "a.spc,002|b.spc,002|" becomes two lines.
            for (char& c : text) {
                c = c == '|' ? '\n' : c;
            }
            // Both must be staged before cmdOpen_Click, which reads the dialog answer and then the
            // file.
            platform.fileContents[path] = {true, text, {}};
            platform.dialogAnswers.push_back(path);
            form.cmdOpen_Click();
        } else if (!verb.empty()) {
            ADD_FAILURE() << "unknown action " << verb;
            return;
        }
    }
}

} // namespace velquist
