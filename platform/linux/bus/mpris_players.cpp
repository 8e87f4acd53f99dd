/*
 * Finds MPRIS media players on the session bus and speaks to them. mediaPlayers lists each
 * player's connection together with the process behind it, and its result feeds the rest.
 * playingFile asks every listed player for its Metadata in one request and checks whether the
 * current track is a given file. The ask functions send Quit, Stop, Pause or Play. The follow
 * functions subscribe to bus signals and return what SessionBus::subscribe returns. Properties are
 * checked for their exact GVariant type, so a missing or wrongly typed answer counts as no.
 */
#include "platform/linux/bus/mpris_players.h"

#include "platform/linux/process/process_tree.h"

#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace velquist::linux_backend {
namespace {

constexpr std::string_view namePrefix = "org.mpris.MediaPlayer2.";
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

// A deleter so that unique_ptr releases strings GLib allocated with g_free.
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// The file's path with every link resolved, or the path itself when it cannot be.
std::string resolved(const std::string& path) {
    // realpath with a null buffer returns memory from malloc, hence std::free. A path that does
    // not exist, or any other failure, gives back the literal path.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : path;
}

// A "?N" (digits) at the end: some players name a track of a multi-track file so.
std::string withoutTrackNumber(const std::string& url) {
    const std::size_t mark = url.rfind('?');
    if (mark == std::string::npos || mark + 1 == url.size()) {
        return url;
    }
    for (std::size_t i = mark + 1; i < url.size(); ++i) {
        if (url[i] < '0' || url[i] > '9') {
            return url;
        }
    }
    return url.substr(0, mark);
}

// Whether a player's Metadata names the file at `path` as its current track.
bool namesFile(const Variant& metadata, const std::string& path) {
    // Metadata that is absent or not a dictionary of variants names nothing. "&s" borrows the
    // string from the variant, so url lives only as long as metadata.
    if (!metadata || !g_variant_is_of_type(metadata.get(), G_VARIANT_TYPE_VARDICT)) {
        return false;
    }
    const gchar* url = nullptr;
    if (!g_variant_lookup(metadata.get(), "xesam:url", "&s", &url)) {
        return false;
    }
    const auto track = trackFilePath(url);
    // The literal paths are compared first, and both are resolved only when they differ, so a link
    // and its target still match.
    return track && (*track == path || resolved(*track) == resolved(path));
}

} // namespace

std::vector<MediaPlayer> mediaPlayers(const SessionBus& bus) {
    std::vector<std::string> names;
    for (std::string& name : bus.names()) {
        if (name.compare(0, namePrefix.size(), namePrefix) == 0) {
            names.push_back(std::move(name));
        }
    }
    // The bus is asked for every owner at once, then for every owner's process at once.
    std::vector<std::string> connections;
    // Names whose owner the bus does not give are dropped, so connections no longer lines up with
    // names; processes is read index by index against connections instead.
    for (const auto& owner : bus.owners(names)) {
        if (owner) {
            connections.push_back(*owner);
        }
    }
    const auto processes = bus.processesOf(connections);
    const std::string own = bus.uniqueName();
    std::vector<MediaPlayer> players;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // A connection whose process the bus does not tell cannot be told from this
        // program's own (see SessionBus::isOwnConnection): it is left out.
        if (connections[i] == own || !processes[i] || *processes[i] == getpid()) {
            // Skips this program's own process as well as its own connection, so it never lists
            // itself even under another connection.
            continue;
        }
        // Only players whose process can be identified are kept.
        const PlayerIdentity process = identifyProcess(*processes[i]);
        if (process.known()) {
            players.push_back({connections[i], process});
        }
    }
    return players;
}

std::optional<std::string> trackFilePath(const std::string& url) {
    const std::string address = withoutTrackNumber(url);
    // Only file: URLs become paths. g_filename_from_uri decodes escapes and returns null for a URI
    // it cannot turn into a local file name, which also gives nothing.
    if (address.compare(0, 5, "file:") != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<char, GFree> path(g_filename_from_uri(address.c_str(), nullptr, nullptr));
    if (!path) {
        return std::nullopt;
    }
    return std::string(path.get());
}

std::vector<bool> playingFile(const SessionBus& bus, const std::vector<MediaPlayer>& players,
                              const std::string& path) {
    std::vector<std::string> connections;
    connections.reserve(players.size());
    for (const MediaPlayer& player : players) {
        connections.push_back(player.connection);
    }
    // One request covers all players, and the results are read one per player in the players'
    // order.
    const std::vector<Variant> metadata =
        bus.propertyOfEach(connections, objectPath, playerInterface, "Metadata");
    std::vector<bool> playing;
    playing.reserve(players.size());
    for (const Variant& data : metadata) {
        playing.push_back(namesFile(data, path));
    }
    return playing;
}

bool askToQuit(const SessionBus& bus, const MediaPlayer& player) {
    // Quit is sent only when CanQuit is a boolean true. A call counts as done when the bus gives
    // back a non-null reply.
    const Variant canQuit = bus.property(player.connection, objectPath, rootInterface, "CanQuit");
    if (!canQuit || !g_variant_is_of_type(canQuit.get(), G_VARIANT_TYPE_BOOLEAN) ||
        !g_variant_get_boolean(canQuit.get())) {
        return false;
    }
    return bus.call(player.connection, objectPath, rootInterface, "Quit", nullptr) != nullptr;
}

bool askToStop(const SessionBus& bus, const MediaPlayer& player) {
    // Stop is sent without checking any capability property first.
    return bus.call(player.connection, objectPath, playerInterface, "Stop", nullptr) != nullptr;
}

bool askToPause(const SessionBus& bus, const MediaPlayer& player) {
    const Variant canPause =
        bus.property(player.connection, objectPath, playerInterface, "CanPause");
    if (!canPause || !g_variant_is_of_type(canPause.get(), G_VARIANT_TYPE_BOOLEAN) ||
        !g_variant_get_boolean(canPause.get())) {
        return false;
    }
    return bus.call(player.connection, objectPath, playerInterface, "Pause", nullptr) != nullptr;
}

bool askToPlayAgain(const SessionBus& bus, const MediaPlayer& player) {
    // Play is sent only when the status reads exactly "Paused", so a stopped or playing player is
    // left alone and the answer is false.
    const Variant status =
        bus.property(player.connection, objectPath, playerInterface, "PlaybackStatus");
    if (!status || !g_variant_is_of_type(status.get(), G_VARIANT_TYPE_STRING) ||
        std::string_view(g_variant_get_string(status.get(), nullptr)) != "Paused") {
        return false;
    }
    return bus.call(player.connection, objectPath, playerInterface, "Play", nullptr) != nullptr;
}

// Gives no value when the property is missing or is not a string.
std::optional<std::string> playbackStatus(const SessionBus& bus, const std::string& connection) {
    const Variant status = bus.property(connection, objectPath, playerInterface, "PlaybackStatus");
    if (!status || !g_variant_is_of_type(status.get(), G_VARIANT_TYPE_STRING)) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(status.get(), nullptr));
}

unsigned followPlaybackStatus(const SessionBus& bus, const std::string& connection,
                              std::function<void(const std::string& status)> changed) {
    // Matches this connection's PropertiesChanged for the player interface, whose parameters are
    // the interface name, the changed properties and the invalidated names.
    SessionBus::SignalMatch match{connection, propertiesInterface, "PropertiesChanged", objectPath,
                                  playerInterface};
    return bus.subscribe(match, [&bus, changed = std::move(changed)](const std::string& sender,
                                                                     GVariant* parameters) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
            return;
        }
        // g_variant_get_child_value returns a new reference, released on both paths before changed
        // is called.
        GVariant* properties = g_variant_get_child_value(parameters, 1);
        const gchar* status = nullptr;
        if (g_variant_lookup(properties, "PlaybackStatus", "&s", &status)) {
            const std::string told(status);
            g_variant_unref(properties);
            changed(told);
            return;
        }
        g_variant_unref(properties);
        // A status that changed without its new value being sent appears among the invalidated
        // names, and then it is read again from the sender. "^a&s" borrows the strings, so only
        // the array needs g_free.
        const gchar** invalidated = nullptr;
        g_variant_get_child(parameters, 2, "^a&s", &invalidated);
        bool statusChanged = false;
        for (const gchar** name = invalidated; name != nullptr && *name != nullptr; ++name) {
            statusChanged = statusChanged || std::string_view(*name) == "PlaybackStatus";
        }
        g_free(invalidated);
        if (statusChanged) {
            if (const auto now = playbackStatus(bus, sender)) {
                changed(*now);
            }
        }
    });
}

unsigned followControlsAppearing(const SessionBus& bus, std::function<void()> changed) {
    // The names below org.mpris.MediaPlayer2 (the namespace, without its final dot).
    const SessionBus::SignalMatch appearing{
        "",
        "org.freedesktop.DBus",
        "NameOwnerChanged",
        "/org/freedesktop/DBus",
        std::string(namePrefix.substr(0, namePrefix.size() - 1)),
        true};
    // The callback ignores the sender and the arguments, so every signal the match lets through
    // calls changed the same way.
    return bus.subscribe(
        appearing, [changed = std::move(changed)](const std::string&, GVariant*) { changed(); });
}

unsigned followControlsChanging(const SessionBus& bus, std::function<void()> changed) {
    // An empty sender matches property changes from every player rather than from one connection,
    // and each such change calls changed without passing anything on.
    const SessionBus::SignalMatch anyControl{"", propertiesInterface, "PropertiesChanged",
                                             objectPath, playerInterface};
    return bus.subscribe(
        anyControl, [changed = std::move(changed)](const std::string&, GVariant*) { changed(); });
}

} // namespace velquist::linux_backend
