// The pause of a player on Windows, against a stand-in that counts (counting_player.exe, a
// player that starts a child process, each writing its count to a file): while paused neither
// count moves, once resumed both move again; a pause suspends nothing that was not running
// (a thread suspended by another stays so); and the system lets go of every thread it holds
// when the player is given back or the system itself goes.

#include "player_pause_test.h"

#include "check.h"
#include "spc_association.h"
#include "wait_until.h"

#include "platform/system.h"
#include "platform/win32/process_windows.h"
#include "platform/win32/thread_suspension.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

using velquist::PlayerIdentity;
using velquist::PlayerPause;

// Long enough for a thread that was told to stop to have stopped (Wine stops another
// process's thread a moment after the call), and for a running count to move many times.
constexpr DWORD kSettleMs = 300;
constexpr DWORD kWatchMs = 700;
constexpr int kMovesWithinMs = 10000;

struct Count {
    DWORD process = 0;
    unsigned long long value = 0;
    bool read = false;
};

Count readCountOnce(const std::string& path) {
    Count count;
    const std::string text = readWholeFile(path);
    unsigned long process = 0;
    count.read = std::sscanf(text.c_str(), "%lu %llu", &process, &count.value) == 2;
    count.process = process;
    return count;
}

// The count the file holds; read until two reads agree, as the counter writes it as it goes.
Count readCount(const std::string& path) {
    Count last = readCountOnce(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Count again = readCountOnce(path);
        if (again.read && last.read && again.value == last.value) {
            return again;
        }
        last = again;
        Sleep(2);
    }
    return last;
}

bool moves(const std::string& path) {
    const Count before = readCount(path);
    return waitUntil(
        [&] {
            const Count now = readCount(path);
            return now.read && now.value > before.value;
        },
        kMovesWithinMs);
}

bool standsStill(const std::string& path) {
    Sleep(kSettleMs);
    const Count before = readCount(path);
    Sleep(kWatchMs);
    const Count after = readCount(path);
    return before.read && after.read && before.value == after.value;
}

std::uint64_t creationTimeOf(DWORD process) {
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return 0;
    }
    const std::uint64_t created = velquist::win32::processCreationTime(handle);
    CloseHandle(handle);
    return created;
}

bool endedWithin(DWORD process, DWORD milliseconds) {
    const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (handle == nullptr) {
        return true;
    }
    const bool ended = WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
}

// A started counting player: its identity, its window and its two counts.
struct CountingPlayer {
    PlayerIdentity identity;
    HWND window = nullptr;
    std::string playerCount;
    std::string childCount;
    DWORD child = 0;
};

CountingPlayer start(velquist::System& system, const TempFolder& folder, const std::string& name) {
    CountingPlayer player;
    const std::string path = folder / name;
    CHECK(writeFile(path, "x"));
    const velquist::LaunchResult result = system.players().openWithSpcPlayer(path, folder.path());
    CHECK(result.started);
    CHECK(result.player.known());
    player.identity = result.player;
    player.playerCount = path + ".player";
    player.childCount = path + ".child";
    CHECK(waitUntil(
        [&] {
            player.window = reinterpret_cast<HWND>(
                static_cast<std::uintptr_t>(system.players().findPlayerWindow(player.identity)));
            return player.window != nullptr && readCount(player.playerCount).read &&
                   readCount(player.childCount).read;
        },
        15000));
    player.child = readCount(player.childCount).process;
    return player;
}

void closeAndWait(const CountingPlayer& player) {
    CHECK(PostMessageW(player.window, WM_CLOSE, 0, 0));
    CHECK(endedWithin(static_cast<DWORD>(player.identity.process), 15000));
    // The child ends with the player: nothing is left behind.
    CHECK(endedWithin(player.child, 15000));
}

} // namespace

void testPlayerPause(const TempFolder& folder, const std::string& countingPlayerPath) {
    check::setCase("pause: setup");
    CHECK(registerSpcPlayer(countingPlayerPath));
    auto system = velquist::makeNativeSystem();
    velquist::Players& players = system->players();
    const CountingPlayer player = start(*system, folder, "counted.spc");

    check::setCase("pause: a player not held by this program only has its count paused");
    CHECK(players.pausePlayer({}) == PlayerPause::None);
    PlayerIdentity stale = player.identity;
    stale.startTime += 1;
    CHECK(players.pausePlayer(stale) == PlayerPause::None);
    CHECK(moves(player.playerCount));

    // Twice: a pause and its resume leave nothing behind for the next pause.
    for (const char* round : {"first", "second"}) {
        check::setCase(std::string("pause: ") + round + " pause holds the player and its child");
        CHECK(players.pausePlayer(player.identity) == PlayerPause::Suspended);
        CHECK(standsStill(player.playerCount));
        CHECK(standsStill(player.childCount));
        check::setCase(std::string("pause: ") + round + " resume lets both count again");
        players.resumePlayer(player.identity, PlayerPause::Suspended);
        CHECK(moves(player.playerCount));
        CHECK(moves(player.childCount));
    }

    check::setCase("pause: a thread suspended by another stays suspended after the resume");
    {
        velquist::win32::SuspendedThreads byAnother;
        CHECK(byAnother.suspend(player.child, creationTimeOf(player.child)));
        CHECK(standsStill(player.childCount));
        CHECK(players.pausePlayer(player.identity) == PlayerPause::Suspended);
        players.resumePlayer(player.identity, PlayerPause::Suspended);
        CHECK(moves(player.playerCount));
        CHECK(standsStill(player.childCount));
        byAnother.resume();
        CHECK(moves(player.childCount));
    }

    check::setCase("pause: a player given back while paused is let go");
    {
        const CountingPlayer second = start(*system, folder, "given back.spc");
        CHECK(players.pausePlayer(second.identity) == PlayerPause::Suspended);
        CHECK(standsStill(second.playerCount));
        players.releasePlayer(second.identity);
        CHECK(moves(second.playerCount));
        CHECK(moves(second.childCount));
        closeAndWait(second);
    }

    check::setCase("pause: the system going lets the paused player go");
    CHECK(players.pausePlayer(player.identity) == PlayerPause::Suspended);
    CHECK(standsStill(player.playerCount));
    CHECK(standsStill(player.childCount));
    system.reset();
    CHECK(moves(player.playerCount));
    CHECK(moves(player.childCount));
    closeAndWait(player);
    unregisterSpcPlayer();
}
