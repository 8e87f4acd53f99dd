/*
 * Works out which of the sound server's streams belong to a player. soundingPlayer picks the
 * process to follow, streamOfPlayer tests a stream's process id against that process and its
 * descendants, and restoreKey reads the key under which the server remembers the stream's volume.
 */
#include "platform/linux/sound/player_streams.h"

#include "platform/linux/entry_player.h"
#include "platform/linux/process/process_tree.h"

#include <charconv>
#include <cstring>

namespace velquist::linux_backend {

PlayerIdentity soundingPlayer(const PlayerIdentity& launched) {
    // A launched process that is known is used as it is; the slower search for a running player
    // happens only when none is known.
    if (launched.known()) {
        return launched;
    }
    return findLinuxEntryPlayer(launched).process;
}

bool streamOfPlayer(const pa_proplist* properties, const PlayerIdentity& player) {
    if (!player.known() || properties == nullptr) {
        return false;
    }
    const char* text = pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID);
    if (text == nullptr) {
        return false;
    }
    pid_t pid = 0;
    const char* end = text + std::strlen(text);
    // The whole text must parse as a positive number: "123abc" stops short of end, and "0" or "-4"
    // fail the check below.
    const auto [rest, error] = std::from_chars(text, end, pid);
    if (error != std::errc{} || rest != end || pid <= 0) {
        return false;
    }
    return descendsFrom(pid, player);
}

std::string restoreKey(const pa_proplist* properties) {
    const char* key =
        properties == nullptr ? nullptr : pa_proplist_gets(properties, "module-stream-restore.id");
    // With no properties or no such property, the result is the empty string.
    return key == nullptr ? std::string{} : std::string{key};
}

} // namespace velquist::linux_backend
