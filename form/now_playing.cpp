/*
 * Builds the media controls' view from the working state: the entry index always, and everything
 * else only while the play clock runs or holds, with the name taken from the name list at that
 * index.
 */
#include "form/now_playing.h"

#include "playback/steering.h"
#include "playback/time_match.h"

#include <cstdint>

namespace velquist {

NowPlaying nowPlaying(const WorkingState& state) {
    NowPlaying now;
    now.entry = entryIndex(state);
    if (!state.clock.on()) {
        return now;
    }
    now.playing = true;
    now.paused = state.clock.paused();
    now.canGoPrevious = canGoPrevious(state);
    now.name = std::string(state.cmbSpc.item(now.entry));
    now.path = state.startedFile;
    now.position = state.txtSpcTimer;
    now.length = entrySeconds(state.cmbTime.currentText);
    return now;
}

} // namespace velquist
