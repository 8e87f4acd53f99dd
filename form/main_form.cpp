/*
 * Forwards each window event to the free handler of the same name, passing the working state and
 * the platform. Only two things are added here: cmdOpen_Click and openPaths run inside a hold of
 * messages_, so their messages come as one box at the release, and the play commands choose a
 * handler by the play clock (paused resumes, running pauses, off presses Play). Player reports are
 * followed only for the player the state launched.
 */
#include "form/main_form.h"

#include "playback/pause.h"
#include "playback/play_clock.h"
#include "playback/play_command.h"
#include "playback/steering.h"
#include "playlist/open_command.h"
#include "playlist/open_paths.h"

namespace velquist {

void MainForm::Form_Load() {
    velquist::Form_Load(state_);
}

void MainForm::cmdOpen_Click() {
    // The files chosen together give one box.
    messages_.hold();
    // The release shows the collected box only when no outer hold (holdMessages) remains;
    // otherwise the texts wait for that hold to end.
    velquist::cmdOpen_Click(state_, platform_);
    messages_.release();
}

void MainForm::cmdPlay_Click() {
    if (state_.clock.paused()) {
        resumePlaying(state_, platform_);
    } else {
        velquist::cmdPlay_Click(state_, platform_);
    }
}

void MainForm::Timer1_Timer() {
    velquist::Timer1_Timer(state_, platform_);
}

void MainForm::openList(const std::string& path) {
    // No hold here: each message is shown as it comes, unless the window already holds messages.
    velquist::openSpcList(state_, platform_, path);
}

void MainForm::openPaths(const std::vector<std::string>& paths) {
    messages_.hold();
    velquist::openPaths(state_, platform_, paths);
    messages_.release();
}

void MainForm::pause() {
    pausePlaying(state_, platform_);
}

void MainForm::resume() {
    resumePlaying(state_, platform_);
}

void MainForm::pauseOrResume() {
    if (state_.clock.paused()) {
        resumePlaying(state_, platform_);
    } else if (state_.clock.on()) {
        pausePlaying(state_, platform_);
    }
}

void MainForm::playPause() {
    if (state_.clock.paused()) {
        resumePlaying(state_, platform_);
    } else if (state_.clock.on()) {
        pausePlaying(state_, platform_);
    } else {
        velquist::cmdPlay_Click(state_, platform_);
    }
}

void MainForm::play() {
    if (state_.clock.paused()) {
        resumePlaying(state_, platform_);
    } else if (!state_.clock.on()) {
        velquist::cmdPlay_Click(state_, platform_);
    }
}

void MainForm::stopPlaying() {
    velquist::stopPlaying(state_, platform_);
}

void MainForm::nextEntry() {
    velquist::nextEntry(state_, platform_);
}

void MainForm::previousEntry() {
    velquist::previousEntry(state_, platform_);
}

void MainForm::chooseEntry(std::int64_t index) {
    velquist::chooseEntry(state_, platform_, index);
}

void MainForm::playerPaused(const PlayerIdentity& player) {
    if (player.followable() && player == state_.player) {
        followPlayerPause(state_, platform_);
    }
}

void MainForm::playerPlays(const PlayerIdentity& player) {
    if (player.followable() && player == state_.player) {
        followPlayerResume(state_, platform_);
    }
}

void MainForm::closing() {
    endPlayingAtExit(state_, platform_);
}

} // namespace velquist
