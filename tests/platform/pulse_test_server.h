#pragma once

// A private sound server for a test or benchmark: PulseAudio, or PipeWire with its PulseAudio
// server and its session manager when VELQUIST_TEST_SOUND_SERVER says "pipewire"; its own
// runtime and home folders, a silent sink, the memory of each program's volume, and this
// process's clients (libpulse, and the children it starts) pointed at it through
// PULSE_SERVER. A client of its own reads and sets the streams.

#include "tests/platform/temp_folder.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquist::test {

// A shell command run as a child, in a process group of its own: ended with everything it
// started (and reaped) when it goes.
class ChildCommand {
public:
    explicit ChildCommand(const std::string& command);
    ~ChildCommand();
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    pid_t pid() const { return pid_; }
    // Ends it and what it started now.
    void end();

private:
    pid_t pid_ = 0;
};

class PulseTestServer {
public:
    // Starts the server and waits (up to fifteen seconds) until it answers and has a sink;
    // running() tells.
    PulseTestServer();
    // Ends the server (and waits for it), and points PULSE_SERVER back where it was.
    ~PulseTestServer();
    PulseTestServer(const PulseTestServer&) = delete;
    PulseTestServer& operator=(const PulseTestServer&) = delete;

    bool running() const { return running_; }
    // What PULSE_SERVER says to reach it, and the server's log (for failures).
    const std::string& address() const { return address_; }
    std::string log() const;
    // "pulseaudio" or "pipewire".
    const std::string& kind() const { return kind_; }

private:
    void startPulseAudio(const std::vector<char*>& environment);
    void startPipeWire(const std::vector<char*>& environment);

    TempFolder folder_;
    std::string kind_;
    std::string address_;
    std::optional<std::string> previousAddress_;
    pid_t pid_ = 0; // the server, or the shell that runs PipeWire's programs in their group
    bool running_ = false;
};

// A playback stream as the probe reads it.
struct ProbedStream {
    std::uint32_t index = 0;
    pid_t process = 0;
    pa_volume_t volume = 0; // the loudest channel's
    std::string key;        // module-stream-restore.id
};

// Short blocking calls to the server at `address`, each given up after two seconds.
class PulseProbe {
public:
    explicit PulseProbe(const std::string& address);
    ~PulseProbe();
    PulseProbe(const PulseProbe&) = delete;
    PulseProbe& operator=(const PulseProbe&) = delete;

    bool connected() const { return context_ != nullptr; }
    bool hasSink();
    std::vector<ProbedStream> streams();
    // The stream opened by `process` or a process it started, once there is one (up to
    // `waitMs`).
    std::optional<ProbedStream> streamOf(pid_t process, int waitMs = 0);
    bool setVolume(std::uint32_t index, pa_volume_t volume);
    // The volume the server remembers under `key` (loudest channel); nothing when it
    // remembers none.
    std::optional<pa_volume_t> rememberedVolume(const std::string& key);

private:
    bool await(pa_operation* operation);

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

} // namespace velquist::test
