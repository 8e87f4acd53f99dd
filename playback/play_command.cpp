#include "playback/play_command.h"

#include "core/paths.h"
#include "playback/end_fade.h"

#include <optional>
#include <string>

namespace velquist {
namespace {

constexpr const char* kMissingFile = "The file in the text box does not exist.";

// Only SPC files are opened: a list must never be able to start a program or open another
// kind of file through the desktop.
bool namesSpcFile(const std::string& name) {
    constexpr std::string_view kExtension = ".spc";
    if (name.size() < kExtension.size()) {
        return false;
    }
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kExtension[i]) {
            return false;
        }
    }
    return true;
}

std::string withoutFinalPeriod(std::string text) {
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// The entry index is a 16-bit signed number.
long long entryIndex(const WorkingState& state) {
    return static_cast<std::int16_t>(state.txtSpcCount);
}

// The entry's file in the current directory, or nothing when the current directory cannot
// be read (it was removed or unmounted): joined to an empty directory, the name would be
// looked up from the root instead.
std::optional<std::string> entryPath(const Platform& platform, const std::string& name) {
    const std::string directory = platform.files.currentDirectory();
    if (directory.empty()) {
        return std::nullopt;
    }
    return joinEntryPath(platform.files.pathStyle(), directory, name);
}

} // namespace

void followPlayer(WorkingState& state, const Platform& platform, const PlayerIdentity& next) {
    if (state.player == next) {
        return;
    }
    if (state.player.known()) {
        platform.players.releasePlayer(state.player);
    }
    state.player = next;
    if (next.followable()) {
        platform.players.followPauses(next);
    }
}

void cmdPlay_Click(WorkingState& state, const Platform& platform) {
    state.cmbTime.currentText = state.cmbTime.item(entryIndex(state));
    state.cmbSpc.currentText = state.cmbSpc.item(entryIndex(state));
    // The list item, not what the user may type into the box, names the file.
    const std::string name(state.cmbSpc.item(entryIndex(state)));

    const std::optional<std::string> path = entryPath(platform, name);
    if (!path || !platform.files.isOrdinaryFile(*path)) {
        platform.window.showMessage(kMissingFile, MessageStyle::Warning);
        return;
    }
    if (!namesSpcFile(name)) {
        platform.window.showMessage(name + " is not an SPC file.", MessageStyle::Warning);
        return;
    }

    // The path is built again from a fresh reading of the current directory.
    const std::optional<std::string> launchPath = entryPath(platform, name);
    if (!launchPath) {
        platform.window.showMessage(kMissingFile, MessageStyle::Warning);
        return;
    }
    const LaunchResult launch =
        platform.players.openWithSpcPlayer(*launchPath, platform.files.programFolder());
    if (!launch.started) {
        platform.window.showMessage("No program could be started to play " + name + ": " +
                                        withoutFinalPeriod(launch.reason) + ".",
                                    MessageStyle::Warning);
        return;
    }
    // A player started earlier for this entry (Play pressed again) is left playing, at the
    // volume it had before any fade, but it is no longer the entry's player: only the newest
    // launch's window may be closed.
    endEndFade(state, platform, SoundRestore::AtOnce);
    followPlayer(state, platform, launch.player);
    state.startedFile = *launchPath;
    takeEntryFade(state, platform, *launchPath);
    state.clockOn = true;
    state.stopReason = StopReason::None;
    platform.window.setClockRunning(true);
    state.txtSpcTimer = 0;
}

} // namespace velquist
