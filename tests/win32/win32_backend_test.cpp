// Checks the Windows backend against the real system: windows found by title and closed,
// files looked up and read, the current directory, the program's folder, files opened
// through the SPC association (no association; the stand-in player registered; a missing
// player), the end fade's course and calls, and a player's pause (with counting_player.exe,
// built beside this test). Run under Wine by scripts/test-win32.sh:
//   win32_backend_test.exe <full path of standin_player_win.exe>

#include "check.h"
#include "fader_test.h"
#include "player_pause_test.h"
#include "spc_association.h"
#include "test_files.h"
#include "test_window.h"
#include "wait_until.h"

#include "platform/system.h"
#include "platform/win32/wide_text.h"

#include <windows.h>
// windows.h first: the headers below build on its types.
#include <objbase.h>
#include <shellapi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velquist::System;
using velquist::WindowId;

// Non-ASCII names: "café" has a form in the Western ANSI code page, "Ωmega" has none.
const std::string kCafe = "caf\xc3\xa9";
const std::string kOmega = "\xce\xa9mega";

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

HWND toHandle(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

// A window handed to the system as the program's window: it owns the launches.
class OwnerWindow final : public velquist::WindowHost {
public:
    explicit OwnerWindow(WindowId window) : window_(window) {}
    bool await(std::function<void()> call) override {
        call();
        return true;
    }
    std::uint64_t nativeHandle() const override { return window_; }

private:
    WindowId window_;
};

std::string swapAsciiCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void testWindowFoundAndClosed(System& system) {
    struct Case {
        const char* name;
        std::string title;
    };
    const Case cases[] = {
        {"plain title", "song.spc - WinSPC"},
        {"Latin-1 letter", kCafe + ".spc - WinSPC"},
        {"letter outside the ANSI code page", kOmega + ".spc - WinSPC"},
        {"name with a folder", "sub\\a.spc - WinSPC"},
    };
    for (const Case& c : cases) {
        check::setCase(std::string("window: ") + c.name);
        TestWindow window(c.title);
        CHECK(window.id() != 0);
        CHECK_EQ(system.players().findWindow(c.title, {}), window.id());
        CHECK_EQ(system.players().findWindow(swapAsciiCase(c.title), {}), window.id());
        // Only the whole title matches, and a NUL does not cut the title short.
        CHECK_EQ(system.players().findWindow(c.title.substr(0, c.title.size() - 1), {}),
                 WindowId{0});
        CHECK_EQ(system.players().findWindow(c.title + " ", {}), WindowId{0});
        CHECK_EQ(system.players().findWindow(c.title + std::string("\0x", 2), {}), WindowId{0});

        CHECK(system.players().postCloseRequest(window.id()));
        CHECK(window.waitUntilGone(5000));
        CHECK(window.receivedClose());
        CHECK_EQ(system.players().findWindow(c.title, {}), WindowId{0});
        CHECK(!system.players().postCloseRequest(window.id()));
    }
}

// A close request goes to one existing window, never to a thread or to every window.
void testCloseRequestNeedsAWindow(System& system) {
    struct Case {
        const char* name;
        WindowId window;
    };
    const Case cases[] = {
        {"no window (0)", 0},
        {"every top-level window (HWND_BROADCAST)", 0xffff},
        {"a handle no window has", 0x7ffe1230},
    };
    TestWindow bystander("bystander.spc - WinSPC");
    for (const Case& c : cases) {
        check::setCase(std::string("close request: ") + c.name);
        CHECK(!system.players().postCloseRequest(c.window));
    }
    check::setCase("close request: bystander");
    Sleep(300);
    CHECK(!bystander.receivedClose());
    CHECK_EQ(system.players().findWindow("bystander.spc - WinSPC", {}), bystander.id());
}

void testFileLookup(System& system, const TempFolder& folder) {
    check::setCase("file lookup: setup");
    CHECK(writeFile(folder / "a.spc", "x"));
    CHECK(writeFile(folder / (kOmega + " " + kCafe + ".spc"), "x"));
    CHECK(makeFolder(folder / "sub.spc"));
    CHECK(writeFile(folder / "sub.spc\\in.spc", "x"));

    struct Case {
        const char* name;
        std::string path;
        bool expected;
    };
    const Case cases[] = {
        {"a file", folder / "a.spc", true},
        {"other letter case", folder / "A.SPC", true},
        {"name outside the ANSI code page", folder / (kOmega + " " + kCafe + ".spc"), true},
        {"doubled separator, as joined at a drive root", folder.path() + "\\\\a.spc", true},
        {"file in a folder", folder / "sub.spc\\in.spc", true},
        {"a folder", folder / "sub.spc", false},
        {"the temporary folder with a final separator", folder.path() + "\\", false},
        {"missing file", folder / "b.spc", false},
        {"wildcard ?", folder / "a.sp?", false},
        {"wildcard *", folder / "*.spc", false},
        {"empty path", "", false},
        {"NUL inside", folder / std::string("a.spc\0.txt", 10), false},
        {"too long", folder / std::string(40000, 'a'), false},
        {"not UTF-8", folder / "caf\xe9.spc", false},
    };
    for (const Case& c : cases) {
        check::setCase(std::string("file lookup: ") + c.name);
        CHECK_EQ(system.files().isOrdinaryFile(c.path), c.expected);
    }
}

void testReadFile(System& system, const TempFolder& folder) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += static_cast<char>(b);
    }
    const std::string list = "song1.spc,120\r\nsong2.spc,245\r\nlone LF\nlone CR\r";
    const std::string large(200 * 1024 + 7, 'q'); // more than one read
    check::setCase("read file: setup");
    CHECK(writeFile(folder / "every byte.bin", everyByte));
    CHECK(writeFile(folder / "list.spl", list));
    CHECK(writeFile(folder / "large.spl", large));
    CHECK(writeFile(folder / "empty.spl", ""));
    CHECK(writeFile(folder / (kOmega + ".spl"), list));
    CHECK(makeFolder(folder / "folder.spl"));

    struct Case {
        const char* name;
        std::string path;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"every byte value", folder / "every byte.bin", true, everyByte},
        {"line ends kept", folder / "list.spl", true, list},
        {"large file", folder / "large.spl", true, large},
        {"empty file", folder / "empty.spl", true, ""},
        {"name outside the ANSI code page", folder / (kOmega + ".spl"), true, list},
        {"missing file", folder / "missing.spl", false, ""},
        {"a folder", folder / "folder.spl", false, ""},
        {"empty path", "", false, ""},
        {"NUL inside", folder / std::string("list.spl\0x", 10), false, ""},
        {"long-path form of a file", "\\\\?\\" + (folder / "list.spl"), true, list},
        {"a device's name in a folder", folder / "NUL", false, ""},
        {"the device namespace", "\\\\.\\NUL", false, ""},
    };
    for (const Case& c : cases) {
        check::setCase(std::string("read file: ") + c.name);
        const velquist::FileContents contents = system.files().readFile(c.path);
        CHECK_EQ(contents.ok, c.ok);
        CHECK_EQ(contents.bytes, c.bytes);
        CHECK_EQ(contents.reason.empty(), c.ok);
        // The reason goes into "Cannot read the list file NAME: REASON.": no full stop of its own.
        CHECK(contents.reason.empty() || contents.reason.back() != '.');
    }
}

// A pipe with a server waiting on it: reading it would wait for the server's bytes for good.
// The read must come back at once, refused, in either spelling of the pipe's name.
void testReadPipeRefused(System& system) {
    const std::wstring pipeName =
        L"\\\\.\\pipe\\velquist-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0, nullptr);
    check::setCase("read file: a pipe");
    CHECK(server != INVALID_HANDLE_VALUE);
    std::string pipe = velquist::win32::fromApiText(pipeName);
    std::string forward = pipe;
    for (char& c : forward) {
        c = c == '\\' ? '/' : c;
    }
    for (const std::string& path : {pipe, forward}) {
        check::setCase("read file: a pipe named " + path);
        struct Read {
            System* system;
            std::string path;
            velquist::FileContents contents;
        } read{&system, path, {}};
        const HANDLE thread = CreateThread(
            nullptr, 0,
            [](void* data) -> DWORD {
                auto* r = static_cast<Read*>(data);
                r->contents = r->system->files().readFile(r->path);
                return 0;
            },
            &read, 0, nullptr);
        const bool returned = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
        CHECK(returned);
        if (!returned) {
            // The reader is stuck for good: report and end here rather than hang.
            std::printf("the read of a pipe did not return\n");
            check::finish();
            std::exit(1);
        }
        CloseHandle(thread);
        CHECK(!read.contents.ok);
        CHECK_EQ(read.contents.reason, std::string("Not an ordinary file"));
    }
    if (server != INVALID_HANDLE_VALUE) {
        CloseHandle(server);
    }
}

// A list file may hold up to kLargestReadableFile bytes; a larger file is not read at all.
void testReadFileSizeLimit(System& system, const TempFolder& folder) {
    check::setCase("read file: size limit setup");
    CHECK(makeFileOfSize(folder / "at limit.spl", velquist::kLargestReadableFile));
    CHECK(makeFileOfSize(folder / "over limit.spl", velquist::kLargestReadableFile + 1));

    check::setCase("read file: at the size limit");
    const velquist::FileContents read = system.files().readFile(folder / "at limit.spl");
    CHECK(read.ok);
    CHECK(!read.tooLarge);
    CHECK_EQ(static_cast<std::int64_t>(read.bytes.size()),
             static_cast<std::int64_t>(velquist::kLargestReadableFile));

    check::setCase("read file: over the size limit");
    const velquist::FileContents refused = system.files().readFile(folder / "over limit.spl");
    CHECK(!refused.ok);
    CHECK(refused.tooLarge);
    CHECK(refused.bytes.empty());
}

void testCurrentDirectory(System& system, const TempFolder& folder) {
    const std::string original = system.files().currentDirectory();
    const std::string nonAnsi = folder / (kOmega + " folder");
    check::setCase("current directory: setup");
    CHECK(makeFolder(nonAnsi));
    CHECK(writeFile(folder / "plain.spc", "x"));

    struct Case {
        const char* name;
        std::string folder;
        bool accepted;
        std::string expected; // what currentDirectory() then gives
    };
    const Case cases[] = {
        {"a folder", folder.path(), true, folder.path()},
        {"final separator dropped", folder.path() + "\\", true, folder.path()},
        {"name outside the ANSI code page", nonAnsi, true, nonAnsi},
        {"drive root keeps its separator", "C:\\", true, "C:\\"},
        {"missing folder refused", folder / "missing", false, "C:\\"},
        {"a file refused", folder / "plain.spc", false, "C:\\"},
        {"empty text refused", "", false, "C:\\"},
    };
    for (const Case& c : cases) {
        check::setCase(std::string("current directory: ") + c.name);
        CHECK_EQ(system.files().setCurrentDirectory(c.folder), c.accepted);
        CHECK_EQ(system.files().currentDirectory(), c.expected);
    }
    check::setCase("current directory: relative lookup");
    CHECK(system.files().setCurrentDirectory(folder.path()));
    CHECK(system.files().isOrdinaryFile("plain.spc"));
    CHECK(system.files().setCurrentDirectory(original));
    CHECK_EQ(system.files().currentDirectory(), original);
}

void testProgramFolder(System& system) {
    check::setCase("program folder");
    const std::string programFolder = system.files().programFolder();
    CHECK(!programFolder.empty());
    CHECK(programFolder.back() != '\\');
    CHECK(system.files().isOrdinaryFile(programFolder + "\\win32_backend_test.exe"));
    CHECK(system.files().pathStyle() == velquist::PathStyle::Windows);
}

void testLaunchWithoutAssociation(System& system, const TempFolder& folder) {
    check::setCase("launch: no program registered for SPC files");
    CHECK(writeFile(folder / "unplayed.spc", "x"));
    const velquist::LaunchResult result =
        system.players().openWithSpcPlayer(folder / "unplayed.spc", folder.path());
    CHECK(!result.started);
    CHECK_EQ(result.reason, "no application is associated with SPC files");
}

// The line of `log` that begins with `prefix`, once it is there.
std::string waitForLogLine(const std::string& log, const std::string& prefix) {
    std::string found;
    waitUntil(
        [&] {
            std::istringstream lines(readWholeFile(log));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind(prefix, 0) == 0) {
                    found = line;
                    return true;
                }
            }
            return false;
        },
        15000);
    return found;
}

// The milliseconds at the end of a log line that is `prefix` followed by digits, or -1.
std::int64_t timeAfter(const std::string& line, const std::string& prefix) {
    if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size() ||
        line.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
        return -1;
    }
    return std::stoll(line.substr(prefix.size()));
}

void testLaunchThroughAssociation(System& system, const TempFolder& folder,
                                  const std::string& standinPath) {
    check::setCase("launch: setup");
    const std::string log = folder / "standin.log";
    const std::string workFolder = folder / "work folder";
    CHECK(makeFolder(workFolder));
    CHECK(SetEnvironmentVariableW(L"VELQUIST_STANDIN_LOG",
                                  velquist::win32::toApiText(log).value_or(L"").c_str()));
    CHECK(registerSpcPlayer(standinPath));

    // Whatever the file is named, the SPC player gets it: a ".txt" is not shown in an
    // editor and an ".exe" is not run.
    const char* const names[] = {
        "song.spc", "Song Two.SPC", "notes.txt", "tune.exe", "no extension",
    };
    std::vector<std::string> fileNames(std::begin(names), std::end(names));
    fileNames.push_back(kOmega + " " + kCafe + ".spc");

    // The launches are owned by a window, as the program's are by its main window.
    auto owner = std::make_unique<TestWindow>("Velquist launch owner");
    OwnerWindow host(owner->id());
    system.setWindowHost(&host);

    for (const std::string& name : fileNames) {
        check::setCase("launch: " + name);
        const std::string path = folder / name;
        CHECK(writeFile(path, "MZ not really a program"));
        const std::int64_t before = nowMs();
        const velquist::LaunchResult result = system.players().openWithSpcPlayer(path, workFolder);
        CHECK(result.started);
        CHECK_EQ(result.reason, "");

        const std::string startPrefix = "start " + path + " " + workFolder + " ";
        const std::int64_t started =
            timeAfter(waitForLogLine(log, "start " + path + " "), startPrefix);
        CHECK(started >= before - 1000 && started <= nowMs() + 1000);

        const std::string title = name + " - WinSPC";
        WindowId window = 0;
        CHECK(waitUntil([&] { return (window = system.players().findWindow(title, {})) != 0; },
                        15000));
        CHECK(system.players().postCloseRequest(window));
        const std::string closePrefix = "close " + path + " ";
        const std::int64_t closed = timeAfter(waitForLogLine(log, closePrefix), closePrefix);
        CHECK(closed >= started);
        CHECK(waitUntil([&] { return system.players().findWindow(title, {}) == 0; }, 15000));
    }

    // An owner that is gone is no owner: the launch goes on without one.
    owner.reset();
    check::setCase("launch: the registered program is missing");
    CHECK(registerSpcPlayer(folder / "missing player.exe"));
    const velquist::LaunchResult missing =
        system.players().openWithSpcPlayer(folder / "song.spc", workFolder);
    CHECK(!missing.started);
    CHECK_EQ(missing.reason, "the file or the program registered for SPC files was not found");

    check::setCase("launch: association removed again");
    unregisterSpcPlayer();
    const velquist::LaunchResult removed =
        system.players().openWithSpcPlayer(folder / "song.spc", workFolder);
    CHECK(!removed.started);
    CHECK_EQ(removed.reason, "no application is associated with SPC files");
    system.setWindowHost(nullptr);
}

// The started player's own window is found by its process, whatever its title; a window of
// another process (this test's own, on top and titled alike) never is.
void testPlayerWindowByProcess(System& system, const TempFolder& folder,
                               const std::string& standinPath) {
    check::setCase("player window: setup");
    const std::string log = folder / "player.log";
    CHECK(SetEnvironmentVariableW(L"VELQUIST_STANDIN_LOG",
                                  velquist::win32::toApiText(log).value_or(L"").c_str()));
    CHECK(registerSpcPlayer(standinPath));
    const std::string path = folder / "by process.spc";
    CHECK(writeFile(path, "x"));

    check::setCase("player window: the started process's window");
    const velquist::LaunchResult result = system.players().openWithSpcPlayer(path, folder.path());
    CHECK(result.started);
    CHECK(result.player.known());
    WindowId titled = 0;
    CHECK(waitUntil(
        [&] { return (titled = system.players().findWindow("by process.spc - WinSPC", {})) != 0; },
        15000));
    {
        // Made after the player's window, so it is above it in the Z order.
        TestWindow bystander("by process.spc - WinSPC");
        CHECK(system.players().findPlayerWindow(result.player) == titled);

        check::setCase("player window: of two titled alike, the entry's player's first");
        CHECK(system.players().findWindow("by process.spc - WinSPC", result.player) == titled);
        CHECK(system.players().findWindow("by process.spc - WinSPC", {}) == bystander.id());

        check::setCase("player window: another process's window never");
        const DWORD self = GetCurrentProcessId();
        CHECK(system.players().findPlayerWindow({self, 1}) == 0);
        velquist::PlayerIdentity stale = result.player;
        stale.startTime += 1;
        CHECK(system.players().findPlayerWindow(stale) == 0);
        CHECK(system.players().findPlayerWindow({}) == 0);

        check::setCase("player window: closed on request");
        CHECK(system.players().postCloseRequest(system.players().findPlayerWindow(result.player)));
        const std::string closePrefix = "close " + path + " ";
        CHECK(!waitForLogLine(log, closePrefix).empty());
        CHECK(waitUntil([&] { return system.players().findPlayerWindow(result.player) == 0; },
                        15000));
        CHECK(!bystander.receivedClose());
    }

    check::setCase("player window: released");
    const velquist::LaunchResult again = system.players().openWithSpcPlayer(path, folder.path());
    // Apart, so that a failure says which: no start (and why), or a start without a process.
    CHECK_EQ(again.reason, std::string());
    CHECK(again.started);
    CHECK(again.player.known());
    WindowId window = 0;
    CHECK(waitUntil([&] { return (window = system.players().findPlayerWindow(again.player)) != 0; },
                    15000));
    system.players().releasePlayer(again.player);
    CHECK(system.players().findPlayerWindow(again.player) == 0);
    CHECK(system.players().postCloseRequest(window));
    CHECK(waitUntil([&] { return !IsWindow(toHandle(window)); }, 15000));
    unregisterSpcPlayer();
}

// A fade's level along its course: the curve itself for one timing; a new timing goes on from
// the level reached, never rising and never jumping, to silence at the new time.
// How long a call took, in milliseconds.
template <typename Call> std::int64_t millisecondsFor(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// The fade's calls never wait: not for Windows' audio service, and not for the fader's own
// pauses (two seconds for a player asked to end). Wine lists no audio sessions, so nothing
// can fade there: the player plays on untouched and is closed as ever.
void testFadeCallsReturnAtOnce(const TempFolder& folder, const std::string& standinPath) {
    // Far below the fader's pause for a player asked to end, and its wait at the program's exit.
    constexpr std::int64_t kAtOnceMs = 1000;
    check::setCase("fade: setup");
    const std::string log = folder / "fade.log";
    CHECK(SetEnvironmentVariableW(L"VELQUIST_STANDIN_LOG",
                                  velquist::win32::toApiText(log).value_or(L"").c_str()));
    CHECK(registerSpcPlayer(standinPath));
    struct Ending {
        const char* name;
        velquist::SoundRestore when;
    };
    const Ending endings[] = {
        {"played on", velquist::SoundRestore::AtOnce},
        {"stopped", velquist::SoundRestore::AfterStop},
        {"closed", velquist::SoundRestore::AfterClose},
    };
    for (const auto& [name, when] : endings) {
        check::setCase(std::string("fade: ") + name);
        const std::string path = folder / (std::string("fading ") + name + ".spc");
        CHECK(writeFile(path, "x"));
        const std::unique_ptr<System> system = velquist::makeNativeSystem();
        const velquist::LaunchResult result =
            system->players().openWithSpcPlayer(path, folder.path());
        CHECK(result.started && result.player.known());
        WindowId window = 0;
        CHECK(waitUntil(
            [&] { return (window = system->players().findPlayerWindow(result.player)) != 0; },
            15000));
        // Each second of the play clock from the tick before the fade begins, then the end.
        for (std::uint32_t left = 3000; left > 0; left -= 1000) {
            CHECK(millisecondsFor([&] {
                      system->sound().fade(result.player, {2000, left});
                  }) < kAtOnceMs);
            Sleep(200);
        }
        CHECK(millisecondsFor([&] { system->sound().restore(result.player, when); }) < kAtOnceMs);
        // A second restore, and one for a player never faded, do nothing.
        system->sound().restore(result.player, when);
        system->sound().restore({}, when);
        system->sound().fade({}, {2000, 1000});

        // The player is there as before, and closes on request as before.
        CHECK(system->players().findPlayerWindow(result.player) == window);
        CHECK(system->players().postCloseRequest(window));
        CHECK(!waitForLogLine(log, "close " + path + " ").empty());
        CHECK(waitUntil([&] { return system->players().findPlayerWindow(result.player) == 0; },
                        15000));
        system->players().releasePlayer(result.player);
    }

    check::setCase("fade: the program ends while a fade runs");
    {
        const std::string path = folder / "fading at the end.spc";
        CHECK(writeFile(path, "x"));
        auto system = velquist::makeNativeSystem();
        const velquist::LaunchResult result =
            system->players().openWithSpcPlayer(path, folder.path());
        CHECK(result.started && result.player.known());
        WindowId window = 0;
        CHECK(waitUntil(
            [&] { return (window = system->players().findPlayerWindow(result.player)) != 0; },
            15000));
        system->sound().fade(result.player, {2000, 1500});
        CHECK(millisecondsFor([&] { system.reset(); }) < 2 * kAtOnceMs);
        CHECK(PostMessageW(toHandle(window), WM_CLOSE, 0, 0));
        CHECK(waitUntil([&] { return !IsWindow(toHandle(window)); }, 15000));
    }
    unregisterSpcPlayer();
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) {
        std::printf("usage: win32_backend_test.exe <path of standin_player_win.exe>\n");
        return 2;
    }
    const std::string standinPath = velquist::win32::fromApiText(argv[1]);
    LocalFree(argv);
    // The shell may hand the file to COM-based handlers, as in any program with a window.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    const std::unique_ptr<System> system = velquist::makeNativeSystem();
    {
        const TempFolder folder;
        testWindowFoundAndClosed(*system);
        testCloseRequestNeedsAWindow(*system);
        testFileLookup(*system, folder);
        testReadFile(*system, folder);
        testReadFileSizeLimit(*system, folder);
        testReadPipeRefused(*system);
        testCurrentDirectory(*system, folder);
        testProgramFolder(*system);
        testLaunchWithoutAssociation(*system, folder);
        testLaunchThroughAssociation(*system, folder, standinPath);
        testPlayerWindowByProcess(*system, folder, standinPath);
        testAudioSessionFader();
        testFadeCallsReturnAtOnce(folder, standinPath);
        testPlayerPause(folder, system->files().programFolder() + "\\counting_player.exe");
    }
    CoUninitialize();
    return check::finish();
}
