#pragma once

// What the sound server remembers of its streams' volumes (module-stream-restore, or
// pipewire-pulse's equivalent) for the next stream of their kind: the fade's volume changes
// are remembered there too, so the entries as they were before are read once when the
// connection begins and written back when a fade ends. Without such a module nothing is
// remembered, and nothing is put back. PipeWire's PulseAudio server takes entries written but
// lists none of those its session manager keeps: there a key's volume before the fade is
// the one its stream had, and that is written back.

#include <pulse/context.h>
#include <pulse/ext-stream-restore.h>

#include <pulse/introspect.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

// A stream's volume before the fade, under the key the server remembers it by.
struct VolumeBefore {
    std::string key;
    pa_cvolume volume{};
    pa_channel_map channelMap{};
};

class RememberedVolumes {
public:
    // Reads every remembered entry over `context` (ready). `pending` counts the server's
    // requests still unanswered; it must outlive the answers.
    void read(pa_context* context, int& pending);
    // The read has ended, with the entries or without a module to read them from.
    bool ready() const { return ready_; }

    // Puts the entries of `keys` back as they were read: written without touching the
    // streams that play now (a closing, silent stream stays silent), or deleted when there
    // was none (on PipeWire: written with the stream's volume before). Nothing when the read
    // found no module.
    void putBack(pa_context* context, const std::vector<VolumeBefore>& keys, int& pending) const;

    // Forgets what was read (the connection ended).
    void clear();

private:
    struct Entry {
        pa_channel_map channelMap{};
        pa_cvolume volume{};
        std::optional<std::string> device;
        bool mute = false;
    };
    static void onEntry(pa_context*, const pa_ext_stream_restore_info* info, int eol, void* self);
    static void onServer(pa_context*, const pa_server_info* info, void* self);
    void write(pa_context* context, const pa_ext_stream_restore_info& info, int& pending) const;

    std::map<std::string, Entry> entries_;
    bool ready_ = false;
    bool available_ = false;
    bool listsAll_ = true; // every remembered entry is read (not so on PipeWire)
    int* pending_ = nullptr;
};

} // namespace velquist::linux_backend
