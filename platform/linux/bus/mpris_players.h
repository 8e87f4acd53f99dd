#pragma once

// The players on the session bus that offer the desktop's media player control (MPRIS,
// org.mpris.MediaPlayer2.*): which one plays a file, and asking one to quit or to stop.

#include "platform/linux/bus/session_bus.h"
#include "platform/platform_types.h"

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

} // namespace velquist::linux_backend
