#pragma once

#include "core/entry_folders.h"
#include "core/entry_list.h"
#include "core/list_text.h"
#include "core/play_clock_state.h"
#include "platform/platform_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velquist {

// The scanner's position at the start of a list text.
inline constexpr std::int64_t kScanStartTotal = 1;
inline constexpr std::int64_t kScanStartCount = 1;
inline constexpr std::int64_t kTimeCountAtRest = 5;

// Why the play clock last stopped by itself, for the window to say.
enum class StopReason {
    None,      // it has not stopped by itself (never started, or stopped by the listener)
    ListEnded, // the last entry's time was reached
    NoPlayer,  // the entry had no player to follow, and no window carried its title
    NoProgram, // no program could be started to play the next entry (stopDetail says why)
};

// Everything the program remembers between two events.
//
// The number fields are held as integers; their text is always the plain decimal form
// (see number_text.h), which is what any comparison with a text sees. `txtLoad`, the prefix
// of the list text that the scanner has taken, is held as its length only, so that the
// scanner never copies the text it walks.
struct WorkingState {
    // The list text to be scanned: "xxxxx" and the list file's text.
    ListText txtSpc;
    // Length of txtLoad, the prefix of txtSpc taken so far.
    std::size_t loadLength = 0;

    // Where the scanner stands in txtSpc; a fresh state and restartScan put it at the start.
    std::int64_t txtTotal = kScanStartTotal; // characters the next pass takes (1-based position)
    std::int64_t txtCount = kScanStartCount; // characters taken since the last comma
    std::int64_t txtTimeCount = kTimeCountAtRest; // time-capture countdown: 5 at rest
    std::int64_t txtSpcCount = 0;                 // 0-based index of the current entry
    std::int64_t txtSpcTimer = 0;                 // seconds counted for the current entry

    EntryList cmbTime; // the play time of each entry
    EntryList cmbSpc;  // the file name of each entry
    // The folder each entry's name is relative to: its list's.
    EntryFolders entryFolders;

    // The play clock Timer1: off, running, or held by a pause. While held, the count and the
    // end fade stay where they were, and the entry's player as the clock says it was paused.
    PlayClockState clock;
    StopReason stopReason = StopReason::None;
    std::string stopDetail; // what the window adds to the stop reason; empty for most

    // What the window says besides where the list stands, from when it happened until the
    // next entry ends: the entries passed over because their file was missing, say.
    std::vector<std::string> notes;

    // The end fade. Whether entries fade out at all (off with --no-fade); how long the current
    // entry's file asks to fade (0: no fade); whether its player's sound is being faded.
    bool endFades = true;
    std::uint32_t fadeLengthMs = 0;
    bool fading = false;

    // The current entry's player as its launch identified it: the one player that may be
    // closed, quit or asked to end when no window carries the entry's title. Empty until an
    // entry is started.
    PlayerIdentity player;
    // The file the current entry's player was started with: what plays, whatever list is
    // opened, or folder made current, after it. Empty until an entry is started.
    std::string startedFile;

    // The text of txtLoad.
    std::u32string txtLoad() const { return txtSpc.substr(0, loadLength); }
};

// The index of the current entry as the handlers use it: txtSpcCount read as a 16-bit signed
// number, as the entry index is one.
inline std::int64_t entryIndex(const WorkingState& state) {
    return static_cast<std::int16_t>(state.txtSpcCount);
}

// Puts the scanner back at the start of txtSpc, with nothing taken.
void restartScan(WorkingState& state);

// The window's load handler: sets the number fields to their initial values, in order.
void Form_Load(WorkingState& state);

} // namespace velquist
