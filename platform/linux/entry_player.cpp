#include "platform/linux/entry_player.h"

#include "platform/linux/bus/mpris_players.h"
#include "platform/linux/bus/session_bus.h"
#include "platform/linux/process/process_tree.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace velquist::linux_backend {
namespace {

// The player found, judged against the launch; this program itself is never the player.
EntryPlayer judged(const PlayerIdentity& process, const PlayerIdentity& launched) {
    if (!process.known() || process.process == static_cast<std::uint64_t>(getpid())) {
        return {};
    }
    return {process, process.startTime >= launched.launchTime};
}

PlayerIdentity ownerOfName(const SessionBus& bus, const std::string& name) {
    const auto connection = bus.owner(name);
    if (!connection || bus.isOwnConnection(*connection)) {
        return {};
    }
    const auto pid = bus.processOf(*connection);
    return pid ? identifyProcess(*pid) : PlayerIdentity{};
}

EntryPlayer playerOfFile(const SessionBus& bus, const PlayerIdentity& launched) {
    const std::vector<MediaPlayer> players = mediaPlayers(bus);
    const std::vector<bool> playing = playingFile(bus, players, launched.file);
    EntryPlayer usersOwn;
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (!playing[i]) {
            continue;
        }
        EntryPlayer found = judged(players[i].process, launched);
        if (found.startedByVelquist) {
            return found;
        }
        if (!usersOwn.found()) {
            usersOwn = found;
        }
    }
    return usersOwn;
}

// The controls on the bus that belong to the player's tree.
std::vector<MediaPlayer> controlsOf(const SessionBus& bus, const PlayerIdentity& player) {
    std::vector<MediaPlayer> controls;
    for (MediaPlayer& control : mediaPlayers(bus)) {
        if (descendsFrom(static_cast<pid_t>(control.process.process), player)) {
            controls.push_back(std::move(control));
        }
    }
    return controls;
}

// Whether a control of the player's tree says that it plays the launch's file.
bool playsLaunchedFile(const SessionBus& bus, const PlayerIdentity& player,
                       const PlayerIdentity& launched) {
    if (launched.file.empty()) {
        return false;
    }
    const std::vector<bool> playing = playingFile(bus, controlsOf(bus, player), launched.file);
    return std::find(playing.begin(), playing.end(), true) != playing.end();
}

// Waits, briefly, for the player that was asked to quit to be gone: its process ended and
// its connections off the bus (the bus may take a moment longer to see that). A player that
// keeps one copy running (or that the bus starts by name) would otherwise be handed the next
// entry's file while it quits, and the file would be lost with it. Players quit within a
// fifth of a second; one that takes longer is left to finish on its own.
void awaitEnd(const SessionBus& bus, const PlayerIdentity& player,
              const std::vector<std::string>& connections) {
    constexpr auto step = std::chrono::milliseconds(10);
    constexpr int steps = 100;
    for (int i = 0; i < steps; ++i) {
        const PlayerIdentity now = identifyProcess(static_cast<pid_t>(player.process));
        const bool running = now.known() && now.startTime == player.startTime;
        const bool onBus = std::any_of(connections.begin(), connections.end(),
                                       [&](const std::string& c) { return bus.owner(c); });
        if (!running && !onBus) {
            return;
        }
        std::this_thread::sleep_for(step);
    }
}

} // namespace

EntryPlayer findLinuxEntryPlayer(const PlayerIdentity& launched) {
    if (launched.known()) {
        const PlayerIdentity now = identifyProcess(static_cast<pid_t>(launched.process));
        if (now.known() && now.startTime == launched.startTime) {
            return judged(now, launched);
        }
    }
    if (launched.application.empty() && launched.file.empty()) {
        return {};
    }
    const auto bus = SessionBus::connect();
    if (!bus) {
        return {};
    }
    if (!launched.application.empty()) {
        EntryPlayer byName = judged(ownerOfName(*bus, launched.application), launched);
        // The user's own player, which had it running before the launch, may have refused
        // the file and still play the user's own music: it is the entry's player only when
        // its control says that it plays the entry's file.
        if (byName.startedByVelquist ||
            (byName.found() && playsLaunchedFile(*bus, byName.process, launched))) {
            return byName;
        }
    }
    return launched.file.empty() ? EntryPlayer{} : playerOfFile(*bus, launched);
}

bool askLinuxPlayerToQuit(const PlayerIdentity& player) {
    const auto bus = SessionBus::connect();
    if (!bus || !player.known()) {
        return false;
    }
    std::vector<std::string> asked;
    for (const MediaPlayer& control : controlsOf(*bus, player)) {
        if (askToQuit(*bus, control)) {
            asked.push_back(control.connection);
        }
    }
    if (asked.empty()) {
        return false;
    }
    awaitEnd(*bus, player, asked);
    return true;
}

void awaitLinuxPlayerClosing(const PlayerIdentity& launched) {
    const EntryPlayer player = findLinuxEntryPlayer(launched);
    if (!player.startedByVelquist) {
        return;
    }
    const auto bus = SessionBus::connect();
    if (!bus) {
        return;
    }
    std::vector<std::string> connections;
    if (!launched.application.empty()) {
        const auto owner = bus->owner(launched.application);
        if (owner && !bus->isOwnConnection(*owner)) {
            connections.push_back(*owner);
        }
    }
    for (MediaPlayer& control : controlsOf(*bus, player.process)) {
        connections.push_back(std::move(control.connection));
    }
    if (!connections.empty()) {
        awaitEnd(*bus, player.process, connections);
    }
}

bool askLinuxPlayerToStop(const PlayerIdentity& player) {
    const auto bus = SessionBus::connect();
    if (!bus || !player.known()) {
        return false;
    }
    bool asked = false;
    for (const MediaPlayer& control : controlsOf(*bus, player)) {
        asked = askToStop(*bus, control) || asked;
    }
    return asked;
}

ControlPause pauseLinuxPlayerByControl(const PlayerIdentity& launched,
                                       const std::function<bool()>& mayAsk) {
    ControlPause result;
    result.player = findLinuxEntryPlayer(launched);
    if (!result.player.found()) {
        return result;
    }
    const auto bus = SessionBus::connect();
    if (!bus) {
        return result;
    }
    const std::vector<MediaPlayer> controls = controlsOf(*bus, result.player.process);
    if (controls.empty() || !mayAsk()) {
        return result;
    }
    for (const MediaPlayer& control : controls) {
        result.paused = askToPause(*bus, control) || result.paused;
    }
    return result;
}

bool playLinuxPlayerAgain(const PlayerIdentity& launched) {
    const EntryPlayer player = findLinuxEntryPlayer(launched);
    const auto bus = player.found() ? SessionBus::connect() : nullptr;
    if (!bus) {
        return false;
    }
    bool asked = false;
    for (const MediaPlayer& control : controlsOf(*bus, player.process)) {
        asked = askToPlayAgain(*bus, control) || asked;
    }
    return asked;
}

std::vector<std::string> linuxPlayerControls(const PlayerIdentity& launched) {
    const EntryPlayer player = findLinuxEntryPlayer(launched);
    const auto bus = player.found() || !launched.file.empty() ? SessionBus::connect() : nullptr;
    std::vector<std::string> connections;
    if (!bus) {
        return connections;
    }
    if (player.found()) {
        for (MediaPlayer& control : controlsOf(*bus, player.process)) {
            connections.push_back(std::move(control.connection));
        }
    }
    // The process the launch started may be a launcher that hands the file to a copy of the
    // player already running, and ends once it has: the controls that play the file are the
    // entry's player's, also while the launcher is still there.
    if (connections.empty() && !launched.file.empty()) {
        const std::vector<MediaPlayer> players = mediaPlayers(*bus);
        const std::vector<bool> playing = playingFile(*bus, players, launched.file);
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (playing[i]) {
                connections.push_back(players[i].connection);
            }
        }
    }
    return connections;
}

} // namespace velquist::linux_backend
