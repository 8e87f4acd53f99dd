#include "playback/play_command.h"

#include "playback/entry_ending.h"
#include "playback/entry_start.h"

#include <cstddef>
#include <optional>
#include <string>

namespace velquist {
namespace {

constexpr const char* kMissingFile = "The file in the text box does not exist.";

std::string withoutFinalPeriod(std::string text) {
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Why the entry `name` plays not, as the window's position line says it.
std::string cannotStart(std::string_view name, const std::string& reason) {
    return "no program could be started to play " + std::string(name) + ": " +
           withoutFinalPeriod(reason);
}

// The boxes show entry `index`: its time and its name.
void showEntry(WorkingState& state, std::int64_t index) {
    state.cmbTime.currentText = state.cmbTime.item(index);
    state.cmbSpc.currentText = state.cmbSpc.item(index);
}

// After the list has ended by itself: the first entry of a list opened since, else the first.
std::int64_t firstEntryNotPlayed(const WorkingState& state) {
    const auto count = static_cast<std::int64_t>(state.cmbSpc.count());
    return state.txtSpcCount + 1 < count ? state.txtSpcCount + 1 : 0;
}

// Nothing plays any more: the clock stops, saying why.
void stopList(WorkingState& state, const Platform& platform, StopReason reason,
              std::string detail = {}) {
    stopClock(state, platform);
    state.stopReason = reason;
    state.stopDetail = std::move(detail);
}

// The entries passed over on the way to one that plays.
struct Skipped {
    std::size_t count = 0;
    std::string first; // the first one's name
    std::string why;   // why the first one could not be played

    // The note that says so, the first of them named with why.
    std::string note() const {
        if (count == 1) {
            return "Skipped " + first + ": " + why + ".";
        }
        return "Skipped " + first + " (" + why + ") and " + std::to_string(count - 1) + " more.";
    }
};

// Starts the first entry that can be played from `index` on, going by `step`, passing over
// the others. False when the list holds none that way; true once one plays, or when no program
// could be started for it (the list then stops, saying why).
bool startFirstPlayable(WorkingState& state, const Platform& platform, std::int64_t index,
                        std::int64_t step, Skipped& skipped) {
    const auto count = static_cast<std::int64_t>(state.cmbSpc.count());
    for (std::int64_t i = index; i >= 0 && i < count && i <= INT16_MAX; i += step) {
        state.txtSpcCount = i;
        showEntry(state, i);
        const EntryFile file = lookUpEntryFile(state, platform, i);
        if (!file.problem.empty()) {
            if (skipped.count++ == 0) {
                skipped.first = state.cmbSpc.item(i);
                skipped.why = file.problem;
            }
            continue;
        }
        if (const std::optional<std::string> failure = launchEntry(state, platform, file.path)) {
            stopList(state, platform, StopReason::NoProgram,
                     cannotStart(state.cmbSpc.item(i), *failure));
        }
        return true;
    }
    return false;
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
    if (!state.clock.on() && state.stopReason == StopReason::ListEnded) {
        state.txtSpcCount = firstEntryNotPlayed(state);
        state.stopReason = StopReason::None;
    }
    const std::int64_t index = entryIndex(state);
    showEntry(state, index);
    // The list item, not what the user may type into the box, names the file.
    const std::string name(state.cmbSpc.item(index));
    const EntryFile file = lookUpEntryFile(state, platform, index);
    if (file.missing) {
        platform.window.showMessage(kMissingFile, MessageStyle::Warning);
        return;
    }
    if (!file.problem.empty()) {
        platform.window.showMessage(name + " is not an SPC file.", MessageStyle::Warning);
        return;
    }
    // Play while the entry plays starts it again: its player is ended first, never left to
    // play on unfollowed.
    if (state.clock.on()) {
        endEntry(state, platform, Telling::MessageBox);
    }
    // A fresh start: what was noted of the last run is past.
    state.notes.clear();
    if (const std::optional<std::string> failure = launchEntry(state, platform, file.path)) {
        if (state.clock.on()) {
            stopList(state, platform, StopReason::None);
        }
        platform.window.showMessage("N" + cannotStart(name, *failure).substr(1) + ".",
                                    MessageStyle::Warning);
    }
}

void playFrom(WorkingState& state, const Platform& platform, std::int64_t index,
              Direction direction) {
    Skipped skipped;
    bool started = startFirstPlayable(state, platform, index,
                                      direction == Direction::Forward ? 1 : -1, skipped);
    // Going back found nothing to play: the list goes on after the entry it was going to.
    if (!started && direction == Direction::Backward) {
        started = startFirstPlayable(state, platform, index + 1, 1, skipped);
    }
    if (skipped.count > 0) {
        state.notes.push_back(skipped.note());
    }
    if (!started) {
        stopList(state, platform, StopReason::ListEnded);
    }
}

} // namespace velquist
