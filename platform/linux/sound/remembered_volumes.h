#pragma once

// What the sound server remembers of its streams' volumes (module-stream-restore, or
// pipewire-pulse's equivalent) for the next stream of their kind: the fade's volume changes
// are remembered there too, so the entries as they were before are read once when the
// connection begins and written back when a fade ends. Without such a module nothing is
// remembered, and nothing is put back.

#include <pulse/context.h>
#include <pulse/ext-stream-restore.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velquist::linux_backend {

class RememberedVolumes {
public:
    // Reads every remembered entry over `context` (ready). `pending` counts the server's
    // requests still unanswered; it must outlive the answers.
    void read(pa_context* context, int& pending);
    // The read has ended, with the entries or without a module to read them from.
    bool ready() const { return ready_; }

    // Puts the entries of `keys` back as they were read: written without touching the
    // streams that play now (a closing, silent stream stays silent), or deleted when there
    // was none. Nothing when the read found no module.
    void putBack(pa_context* context, const std::vector<std::string>& keys, int& pending) const;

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

    std::map<std::string, Entry> entries_;
    bool ready_ = false;
    bool available_ = false;
    int* pending_ = nullptr;
};

} // namespace velquist::linux_backend
