#include "platform/linux/bus/mpris_players.h"

#include "platform/linux/process/process_tree.h"

#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace velquist::linux_backend {
namespace {

constexpr std::string_view namePrefix = "org.mpris.MediaPlayer2.";
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// The file's path with every link resolved, or the path itself when it cannot be.
std::string resolved(const std::string& path) {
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
    if (!metadata || !g_variant_is_of_type(metadata.get(), G_VARIANT_TYPE_VARDICT)) {
        return false;
    }
    const gchar* url = nullptr;
    if (!g_variant_lookup(metadata.get(), "xesam:url", "&s", &url)) {
        return false;
    }
    const auto track = trackFilePath(url);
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
            continue;
        }
        const PlayerIdentity process = identifyProcess(*processes[i]);
        if (process.known()) {
            players.push_back({connections[i], process});
        }
    }
    return players;
}

std::optional<std::string> trackFilePath(const std::string& url) {
    const std::string address = withoutTrackNumber(url);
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
    const Variant canQuit = bus.property(player.connection, objectPath, rootInterface, "CanQuit");
    if (!canQuit || !g_variant_is_of_type(canQuit.get(), G_VARIANT_TYPE_BOOLEAN) ||
        !g_variant_get_boolean(canQuit.get())) {
        return false;
    }
    return bus.call(player.connection, objectPath, rootInterface, "Quit", nullptr) != nullptr;
}

bool askToStop(const SessionBus& bus, const MediaPlayer& player) {
    return bus.call(player.connection, objectPath, playerInterface, "Stop", nullptr) != nullptr;
}

} // namespace velquist::linux_backend
