#include "form/main_form.h"

#include "playback/play_clock.h"
#include "playback/play_command.h"
#include "playlist/open_command.h"

namespace velquist {

void MainForm::Form_Load() {
    velquist::Form_Load(state_);
}

void MainForm::cmdOpen_Click() {
    velquist::cmdOpen_Click(state_, platform_);
}

void MainForm::cmdPlay_Click() {
    velquist::cmdPlay_Click(state_, platform_);
}

void MainForm::Timer1_Timer() {
    velquist::Timer1_Timer(state_, platform_);
}

void MainForm::openList(const std::string& path) {
    velquist::openSpcList(state_, platform_, path);
}

void MainForm::nextEntry() {
    if (state_.clockOn) {
        velquist::endPlayingEntry(state_, platform_);
    }
}

void MainForm::stopPlaying() {
    velquist::stopPlaying(state_, platform_);
}

void MainForm::play() {
    if (!state_.clockOn) {
        velquist::cmdPlay_Click(state_, platform_);
    }
}

} // namespace velquist
