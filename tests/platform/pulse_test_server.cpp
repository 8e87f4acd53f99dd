/*
 * Test helpers for the sound and process tests: a shell command run in a process group of its own,
 * a private sound server (PulseAudio, or PipeWire with its own session bus, session manager and
 * PulseAudio layer) living in temporary folders, and a probe that queries that server. The
 * server's constructor points PULSE_SERVER at the new server, so every later child and the code
 * under test reach it, and returns only once a probe connects, sees a sink and pacat can play. Its
 * destructor ends the server and puts PULSE_SERVER back. Each probe query runs synchronously: it
 * is sent, then `await` pumps the probe's own main loop until the answer is in or two seconds
 * pass.
 */
#include "tests/platform/pulse_test_server.h"

#include "platform/linux/process/process_tree.h"

#include <pulse/context.h>
#include <pulse/ext-stream-restore.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The environment handed to spawned children, so they inherit the PULSE_SERVER set below.
extern char** environ;

namespace velquist::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` for `pid` to end, reaping it (its status in `status`); false when it
// still runs.
bool reapWithin(pid_t pid, std::chrono::milliseconds limit, int* status = nullptr) {
    const auto deadline = Clock::now() + limit;
    do {
        // WNOHANG returns 0 while the process still runs, so only a return equal to `pid` means it
        // ended and has been reaped.
        if (waitpid(pid, status, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    } while (Clock::now() < deadline);
    return false;
}

void endProcessGroup(pid_t pid) {
    // A negative number signals the whole group. Its id equals the leader's pid because both
    // spawners below make the child a group leader with setpgroup 0.
    kill(-pid, SIGTERM);
    if (!reapWithin(pid, 2s)) {
        kill(-pid, SIGKILL);
        // After SIGKILL the blocking wait cannot hang, and it reaps the leader so no zombie is
        // left.
        waitpid(pid, nullptr, 0);
    }
    // What the group's leader started and left behind goes too.
    kill(-pid, SIGKILL);
}

// Whether a stream can be played now: PipeWire answers and lists its sink a moment before its
// session manager can link a stream to it.
bool playsAStream() {
    // Playing /dev/null reaches end of input at once, so the server's readiness is judged by
    // pacat's exit status.
    const char* argv[] = {"pacat", "--playback", "/dev/null", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Errors from tries made while the server is still starting would otherwise fill the test
    // output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started =
        posix_spawnp(&pid, "pacat", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        return false;
    }
    int status = 0;
    if (!reapWithin(pid, 5s, &status)) {
        // A pacat still running after five seconds counts as not playing; it is killed and reaped
        // here.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

ChildCommand::ChildCommand(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own lets `end` reach the shell and everything it started, such as a pacat run
    // before `; true`, with one signal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ) !=
        0) {
        // A pid of 0 marks a failed spawn: `end` then does nothing, and the tests check `pid() >
        // 0`.
        pid_ = 0;
    }
    posix_spawnattr_destroy(&attributes);
}

ChildCommand::~ChildCommand() {
    end();
}

// Clearing pid_ makes a second call, such as the one from the destructor after an explicit end, do
// nothing.
void ChildCommand::end() {
    if (pid_ > 0) {
        endProcessGroup(pid_);
        pid_ = 0;
    }
}

PulseTestServer::PulseTestServer() {
    const char* kind = std::getenv("VELQUIST_TEST_SOUND_SERVER");
    // Any value other than "pipewire", or none at all, picks PulseAudio.
    kind_ = kind != nullptr && std::string(kind) == "pipewire" ? "pipewire" : "pulseaudio";
    const auto runtime = folder_.makeFolder("runtime");
    const auto home = folder_.makeFolder("home");
    // The runtime folder is kept private to the user, as an XDG runtime folder is meant to be.
    chmod(runtime.c_str(), 0700);
    // The native socket the server creates under its XDG_RUNTIME_DIR.
    address_ = "unix:" + (runtime / "pulse" / "native").string();
    if (const char* previous = std::getenv("PULSE_SERVER")) {
        previousAddress_ = previous;
    }
    // The test's own environment is changed, so pacat children and the fader under test connect
    // here; the destructor restores it.
    setenv("PULSE_SERVER", address_.c_str(), 1);

    // The server's own environment: this one with its folders in the test's.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        // The user's HOME, XDG folders, PULSE_ settings and session bus are dropped, so the server
        // neither reads nor writes the user's state. Replacements inside the test folder follow.
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name.rfind("PULSE_", 0) != 0 &&
            name != "DBUS_SESSION_BUS_ADDRESS") {
            variables.push_back(text);
        }
    }
    variables.push_back("HOME=" + home.string());
    variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    variables.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    variables.push_back("XDG_STATE_HOME=" + (home / ".state").string());
    variables.push_back("XDG_DATA_HOME=" + (home / ".data").string());
    // envp points into the strings of `variables`; both stay alive until the spawn calls below
    // have returned.
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    if (kind_ == "pipewire") {
        startPipeWire(envp);
    } else {
        startPulseAudio(envp);
    }
    if (pid_ == 0) {
        return;
    }
    const auto deadline = Clock::now() + 15s;
    while (!running_ && Clock::now() < deadline) {
        // The server exited before it was ready. pid_ is cleared so the destructor signals
        // nothing, and `log()` shows why it ended.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            return;
        }
        // A new probe each round, because a probe that failed to connect never retries.
        PulseProbe probe(address_);
        running_ = probe.connected() && probe.hasSink() && playsAStream();
        if (!running_) {
            std::this_thread::sleep_for(50ms);
        }
    }
}

void PulseTestServer::startPulseAudio(const std::vector<char*>& environment) {
    const std::string logFile = (folder_.path() / "server.log").string();
    // With -n no default configuration is loaded, so only these modules run: a null sink as
    // output, the native socket, stream-restore (which `rememberedVolume` reads), and always-sink.
    // An exit idle time of -1 keeps the server up while no client is connected.
    const char* argv[] = {"pulseaudio",
                          "-n",
                          "--daemonize=no",
                          "--exit-idle-time=-1",
                          "--log-target=stderr",
                          "-L",
                          "module-null-sink sink_name=quiet",
                          "-L",
                          "module-native-protocol-unix",
                          "-L",
                          "module-stream-restore",
                          "-L",
                          "module-always-sink",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout is discarded; stderr, the log target, goes to server.log, which `log()` reads.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, const_cast<char**>(argv),
                     environment.data()) != 0) {
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
}

// A session bus of the server's own (its session manager wants one), PipeWire, its session
// manager and its PulseAudio server, all run by one shell in a process group of their own.
void PulseTestServer::startPipeWire(const std::vector<char*>& environment) {
    const std::string logFile = (folder_.path() / "server.log").string();
    // Each step waits for the socket of the step before it. The final `wait` keeps the shell alive
    // as group leader until the group is signalled.
    const char* script = R"(
bus=$XDG_RUNTIME_DIR/bus
dbus-daemon --session --nofork --address="unix:path=$bus" &
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
while [ ! -S "$bus" ]; do sleep 0.05; done
pipewire &
while [ ! -S "$XDG_RUNTIME_DIR/pipewire-0" ]; do sleep 0.05; done
wireplumber &
pipewire-pulse &
wait
)";
    const char* argv[] = {"/bin/sh", "-c", script, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // stderr shares the log file opened as stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, "/bin/sh", &actions, &attributes, const_cast<char**>(argv),
                    environment.data()) != 0) {
        pid_ = 0;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

PulseTestServer::~PulseTestServer() {
    if (pid_ > 0) {
        if (kind_ == "pipewire") {
            // PipeWire's parts are children of the shell, so the whole group is ended. PulseAudio
            // is a single process, given SIGTERM and then SIGKILL after five seconds.
            endProcessGroup(pid_);
        } else {
            kill(pid_, SIGTERM);
            if (!reapWithin(pid_, 5s)) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
    }
    if (previousAddress_) {
        setenv("PULSE_SERVER", previousAddress_->c_str(), 1);
    } else {
        unsetenv("PULSE_SERVER");
    }
}

std::string PulseTestServer::log() const {
    // Gives an empty string when the server never created its log.
    std::ifstream in(folder_.path() / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

PulseProbe::PulseProbe(const std::string& address) {
    loop_ = pa_mainloop_new();
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "velquist-test-probe");
    // NOAUTOSPAWN stops libpulse from starting a server of its own when none answers. A failed
    // connection leaves context_ null, and every query then returns empty or false.
    if (pa_context_connect(context_, address.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pa_context_unref(context_);
        context_ = nullptr;
        return;
    }
    const auto deadline = Clock::now() + 2s;
    while (Clock::now() < deadline) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            break;
        }
        // One loop pass waits at most 50,000 µs (50 ms), so the deadline is checked at least that
        // often.
        pa_mainloop_prepare(loop_, 50'000);
        pa_mainloop_poll(loop_);
        pa_mainloop_dispatch(loop_);
    }
    // The context failed or was not ready within two seconds.
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

PulseProbe::~PulseProbe() {
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    // The loop is freed only after the context, which runs on this loop's API.
    pa_mainloop_free(loop_);
}

bool PulseProbe::await(pa_operation* operation) {
    if (operation == nullptr) {
        return false;
    }
    // Returns true only when the operation reached DONE. A null operation means the request was
    // never sent.
    const auto deadline = Clock::now() + 2s;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && Clock::now() < deadline) {
        pa_mainloop_prepare(loop_, 50'000);
        pa_mainloop_poll(loop_);
        pa_mainloop_dispatch(loop_);
    }
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    // A timed-out operation is cancelled, so its callback cannot fire later and write into a
    // caller's local (`found`, `search`) that has already gone.
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return done;
}

std::vector<ProbedStream> PulseProbe::streams() {
    std::vector<ProbedStream> found;
    if (context_ == nullptr) {
        return found;
    }
    // A lambda without captures converts to the C callback type; results travel through the
    // user-data pointer. The callback runs once per sink input, then once more with eol set.
    const auto onInfo = [](pa_context*, const pa_sink_input_info* info, int eol, void* list) {
        if (eol != 0 || info == nullptr) {
            return;
        }
        ProbedStream stream;
        stream.index = info->index;
        // Streams without this property keep the default process from ProbedStream.
        if (const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
            stream.process = static_cast<pid_t>(std::atoi(pid));
        }
        // The loudest channel; the tests divide it by PA_VOLUME_NORM to get a share.
        stream.volume = pa_cvolume_max(&info->volume);
        // The key under which stream-restore remembers this stream, used by `rememberedVolume`.
        if (const char* key = pa_proplist_gets(info->proplist, "module-stream-restore.id")) {
            stream.key = key;
        }
        static_cast<std::vector<ProbedStream>*>(list)->push_back(stream);
    };
    await(pa_context_get_sink_input_info_list(context_, onInfo, &found));
    return found;
}

std::optional<ProbedStream> PulseProbe::streamOf(pid_t process, int waitMs) {
    const PlayerIdentity player = linux_backend::identifyProcess(process);
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        for (const ProbedStream& stream : streams()) {
            // A stream matches when its process descends from the player, so a pacat started by
            // the shell is found. A player that could not be identified never matches, and the
            // loop runs until the deadline.
            if (player.known() && linux_backend::descendsFrom(stream.process, player)) {
                return stream;
            }
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(20ms);
    }
}

bool PulseProbe::hasSink() {
    bool found = false;
    if (context_ == nullptr) {
        return false;
    }
    const auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* any) {
        if (eol == 0 && info != nullptr) {
            *static_cast<bool*>(any) = true;
        }
    };
    await(pa_context_get_sink_info_list(context_, onSink, &found));
    return found;
}

bool PulseProbe::setVolume(std::uint32_t index, pa_volume_t volume) {
    if (context_ == nullptr) {
        return false;
    }
    pa_cvolume volumes;
    // The same volume is set on two channels.
    pa_cvolume_set(&volumes, 2, volume);
    return await(pa_context_set_sink_input_volume(context_, index, &volumes, nullptr, nullptr));
}

std::optional<pa_volume_t> PulseProbe::rememberedVolume(const std::string& key) {
    struct Search {
        std::string key;
        std::optional<pa_volume_t> volume;
    } search{key, std::nullopt};
    if (context_ == nullptr) {
        return std::nullopt;
    }
    const auto onEntry = [](pa_context*, const pa_ext_stream_restore_info* info, int eol,
                            void* data) {
        auto& found = *static_cast<Search*>(data);
        // Only the entry whose name equals the key and whose volume is valid is taken.
        if (eol == 0 && info != nullptr && info->name != nullptr && found.key == info->name &&
            pa_cvolume_valid(&info->volume)) {
            found.volume = pa_cvolume_max(&info->volume);
        }
    };
    await(pa_ext_stream_restore_read(context_, onEntry, &search));
    return search.volume;
}

} // namespace velquist::test
