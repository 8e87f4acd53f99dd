#pragma once

// The players on the session bus that offer the desktop's media player control (MPRIS,
// org.mpris.MediaPlayer2.*): which one plays a file, and asking one to quit, to stop, to pause
// or to play again, and following what they tell of their playing.

#include "platform/linux/bus/session_bus.h"
#include "platform/platform_types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// One player's control on the bus: the unique name of its connection and its process.
struct MediaPlayer {
    std::string connection;
    PlayerIdentity process;
};

// Every player with a control on the bus, except this program's own; the bus is asked about
// all of them at once.
std::vector<MediaPlayer> mediaPlayers(const SessionBus& bus);

// The path of the file a player's current track names (its xesam:url): a file: URI decoded,
// with a "?N" track number at its end left out; nothing for any other kind of address.
std::optional<std::string> trackFilePath(const std::string& url);

// For each player, whether its current track is the file at `path` (both compared as the same
// file when either is reached through links). Every player is asked at once: players that do
// not answer cost one short wait together, and count as not playing it.
std::vector<bool> playingFile(const SessionBus& bus, const std::vector<MediaPlayer>& players,
                              const std::string& path);

// Asks the player to quit, when it says it can; false when it cannot or did not take it.
bool askToQuit(const SessionBus& bus, const MediaPlayer& player);

// Asks the player to stop playing; it keeps running. False when it did not take it.
bool askToStop(const SessionBus& bus, const MediaPlayer& player);

// Asks the player to pause, when it says it can (CanPause); false when it cannot or did not
// take it.
bool askToPause(const SessionBus& bus, const MediaPlayer& player);

// Asks the player to play again, when it says that it is paused (its PlaybackStatus): a
// player that stopped, or plays, is left as it is. False when it was not asked or did not
// take it.
bool askToPlayAgain(const SessionBus& bus, const MediaPlayer& player);

// What the control at `connection` (a unique name) tells of its playing, its PlaybackStatus:
// "Playing", "Paused" or "Stopped"; nothing when it does not answer.
std::optional<std::string> playbackStatus(const SessionBus& bus, const std::string& connection);

// Follows the PlaybackStatus of the control at `connection` (a unique name) through the
// signal it sends when its properties change: `changed` is told each status it announces, in
// the main context that is the calling thread's default. A control that only tells that its
// status changed is asked for it. Returns the subscription (see SessionBus::unsubscribe);
// `bus` must last as long.
unsigned followPlaybackStatus(const SessionBus& bus, const std::string& connection,
                              std::function<void(const std::string& status)> changed);

// Tells `changed` each time a media player control appears on the bus (or goes), in the main
// context that is the calling thread's default: while a player's control is looked for, it
// may be the one. Returns the subscription.
unsigned followControlsAppearing(const SessionBus& bus, std::function<void()> changed);

// The same each time any control's properties change (its track, its status): a player that
// was handed a file is known by its track.
unsigned followControlsChanging(const SessionBus& bus, std::function<void()> changed);

} // namespace velquist::linux_backend
