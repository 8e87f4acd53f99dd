// Opening a file with the desktop's SPC player, against a desktop set up in a temporary
// folder: a stand-in player registered for audio/x-spc records what it was started with.
//
// GIO reads the XDG folders once per process, so each launch runs in a child process that
// sets them first.

#include "platform/system.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velquist {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string spcSignature = "SNES-SPC700 Sound File Data v0.30";
// The start of a DER-encoded PKCS#7 certificate bundle, the other kind of *.spc file.
const std::string certificateBytes("\x30\x82\x05\x1a\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02",
                                   15);

// Runs openWithSpcPlayer in a child process with `environment` set first.
LaunchResult launchInFreshProcess(const std::map<std::string, std::string>& environment,
                                  const std::string& path, const std::string& workingDirectory) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {false, "pipe failed", {}};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        const auto result = makeNativeSystem()->players().openWithSpcPlayer(path, workingDirectory);
        const PlayerIdentity& player = result.player;
        const std::string answer = (result.started ? "1" : "0") + std::to_string(player.process) +
                                   " " + std::to_string(player.startTime) + " " +
                                   std::to_string(player.launchTime) + "\n" + player.application +
                                   "\n" + player.file + '\0' + result.reason;
        [[maybe_unused]] const auto written = write(fds[1], answer.data(), answer.size());
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (answer.empty()) {
        return {false, "the child process gave no answer", {}};
    }
    std::istringstream fields(answer.substr(1));
    PlayerIdentity player;
    fields >> player.process >> player.startTime >> player.launchTime;
    fields.ignore(1);
    std::getline(fields, player.application);
    std::getline(fields, player.file, '\0');
    std::string reason;
    std::getline(fields, reason, '\0');
    return {answer[0] == '1', reason, player};
}

// Reads the file once it exists (the player writes it under another name, then renames it).
std::vector<std::string> waitForLines(const fs::path& file) {
    for (auto waited = 0ms; waited < 10s && !fs::exists(file); waited += 20ms) {
        std::this_thread::sleep_for(20ms);
    }
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A desktop of its own: XDG folders that hold only what the test puts there.
class TestDesktop {
public:
    TestDesktop() {
        for (const char* sub : {"data/applications", "config", "system-data", "system-config"}) {
            root.makeFolder(sub);
        }
    }

    std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", (root.path() / "data").string()},
                {"XDG_CONFIG_HOME", (root.path() / "config").string()},
                {"XDG_DATA_DIRS", (root.path() / "system-data").string()},
                {"XDG_CONFIG_DIRS", (root.path() / "system-config").string()}};
    }

    // A stand-in program, registered under `id`, that writes its argument count, its
    // arguments and its working folder, one a line, to `record`, and its process number to
    // `record` + ".pid"; then it plays on, as a player does, until it is ended (at most a
    // minute). One that ended at once could be gone before the launch has looked at it.
    void addRecordingProgram(const std::string& id, const fs::path& record) const {
        const auto script =
            root.writeFile(id + ".sh", "#!/bin/sh\n"
                                       "echo $$ > '" +
                                           record.string() +
                                           ".pid'\n"
                                           "{ printf '%s\\n' \"$#\"\n"
                                           "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                                           "  pwd -P\n"
                                           "} > '" +
                                           record.string() +
                                           ".part'\n"
                                           "mv '" +
                                           record.string() + ".part' '" + record.string() +
                                           "'\n"
                                           "exec sleep 60\n");
        fs::permissions(script, fs::perms::owner_all);
        root.writeFile("data/applications/" + id + ".desktop",
                       "[Desktop Entry]\nType=Application\nName=" + id +
                           "\nExec=" + script.string() + " %f\nMimeType=audio/x-spc;\n");
    }

    void setDefaults(const std::string& lines) const {
        root.writeFile("config/mimeapps.list", "[Default Applications]\n" + lines);
    }

    test::TempFolder root;
};

struct LaunchCase {
    const char* name;
    std::string fileName;
    std::string content;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const LaunchCase& row, std::ostream* out) {
    *out << row.name;
}

class SpcPlayerLaunch : public ::testing::TestWithParam<LaunchCase> {};

// Ends the stand-in player when the test is done with it.
struct EndedAtExit {
    pid_t pid;
    ~EndedAtExit() {
        if (pid > 0) {
            kill(pid, SIGTERM);
        }
    }
};

TEST_P(SpcPlayerLaunch, StartsTheDefaultSpcPlayerWithTheFileInTheWorkingFolder) {
    TestDesktop desktop;
    const auto playerRecord = desktop.root.path() / "player.out";
    const auto otherRecord = desktop.root.path() / "other.out";
    desktop.addRecordingProgram("spc-player", playerRecord);
    // What the file's name or content would choose must play no part.
    desktop.addRecordingProgram("certificate-viewer", otherRecord);
    desktop.setDefaults("audio/x-spc=spc-player.desktop\n"
                        "application/x-pkcs7-certificates=certificate-viewer.desktop\n"
                        "application/octet-stream=certificate-viewer.desktop\n"
                        "text/plain=certificate-viewer.desktop\n");
    const auto file =
        desktop.root.writeFile("list folder/" + GetParam().fileName, GetParam().content);
    const auto workingFolder = desktop.root.makeFolder("program folder");

    const auto result =
        launchInFreshProcess(desktop.environment(), file.string(), workingFolder.string());
    ASSERT_TRUE(result.started) << result.reason;
    EXPECT_EQ(result.reason, "");

    const auto lines = waitForLines(playerRecord);
    std::uint64_t playerPid = 0;
    std::ifstream(playerRecord.string() + ".pid") >> playerPid;
    const EndedAtExit player{static_cast<pid_t>(playerPid)};
    ASSERT_EQ(lines.size(), 3u) << "the player did not run, or got other arguments";
    EXPECT_EQ(lines[0], "1") << "the path must arrive as one argument";
    EXPECT_EQ(lines[1], file.string());
    EXPECT_EQ(lines[2], fs::canonical(workingFolder).string());
    EXPECT_FALSE(fs::exists(otherRecord));

    // The launch names the process it started, with a start time to tell it from a later
    // process under the same number.
    EXPECT_EQ(result.player.process, playerPid);
    EXPECT_NE(result.player.startTime, 0u);
    // And what finds the player should it hand the file on: the file, and the time of the
    // launch, which the player's own start is not before.
    EXPECT_EQ(result.player.file, file.string());
    EXPECT_NE(result.player.launchTime, 0u);
    EXPECT_LE(result.player.launchTime, result.player.startTime);
    EXPECT_EQ(result.player.application, "");
}

// An entry that the session bus starts by name: the launch names no process but the bus
// name, the entry's desktop file ID without ".desktop".
TEST(SpcPlayerLaunchByBus, NamesTheApplicationTheBusStarts) {
    TestDesktop desktop;
    desktop.root.writeFile("data/applications/org.example.SpcPlayer.desktop",
                           "[Desktop Entry]\nType=Application\nName=Bus player\n"
                           "Exec=/bin/true %f\nDBusActivatable=true\nMimeType=audio/x-spc;\n");
    desktop.setDefaults("audio/x-spc=org.example.SpcPlayer.desktop\n");
    const auto file = desktop.root.writeFile("song.spc", spcSignature);
    const auto result =
        launchInFreshProcess(desktop.environment(), file.string(), desktop.root.path().string());
    ASSERT_TRUE(result.started) << result.reason;
    EXPECT_FALSE(result.player.known());
    EXPECT_EQ(result.player.application, "org.example.SpcPlayer");
    EXPECT_EQ(result.player.file, file.string());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpcPlayerLaunch,
    ::testing::Values(LaunchCase{"SpcFile", "song.spc", spcSignature},
                      LaunchCase{"SpacesAndShellCharacters",
                                 "a b;$(touch x) `id` 'q' \"d\" *&|.spc", spcSignature},
                      LaunchCase{"NonAsciiName", "\xC3\xA9t\xC3\xA9 \xE2\x99\xAA.spc",
                                 spcSignature},
                      LaunchCase{"CertificateContent", "bundle.spc", certificateBytes},
                      LaunchCase{"TextWithoutSpcName", "notes.txt", "plain text\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpcPlayerLaunchFailure, NoRegisteredPlayerIsReported) {
    TestDesktop desktop;
    const auto file = desktop.root.writeFile("song.spc", spcSignature);
    const auto result =
        launchInFreshProcess(desktop.environment(), file.string(), desktop.root.path().string());
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.reason.find("audio/x-spc"), std::string::npos) << result.reason;
}

TEST(SpcPlayerLaunchFailure, PathWithNulStartsNothing) {
    TestDesktop desktop;
    const auto record = desktop.root.path() / "player.out";
    desktop.addRecordingProgram("spc-player", record);
    desktop.setDefaults("audio/x-spc=spc-player.desktop\n");
    const auto file = desktop.root.writeFile("song.spc", spcSignature);
    const auto result = launchInFreshProcess(
        desktop.environment(), file.string() + std::string("\0x", 2), desktop.root.path().string());
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.reason, "");
}

} // namespace
} // namespace velquist
