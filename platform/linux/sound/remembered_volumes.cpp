#include "platform/linux/sound/remembered_volumes.h"

#include <cstring>

namespace velquist::linux_backend {
namespace {

void onAnswer(pa_context*, int, void* pending) {
    --*static_cast<int*>(pending);
}

// Counts a request made, or nothing when it could not be made.
void track(pa_operation* operation, int& pending) {
    if (operation != nullptr) {
        ++pending;
        pa_operation_unref(operation);
    }
}

} // namespace

void RememberedVolumes::read(pa_context* context, int& pending) {
    clear();
    pending_ = &pending;
    // Answered before the entries: which server it is.
    track(pa_context_get_server_info(context, &RememberedVolumes::onServer, this), pending);
    pa_operation* operation =
        pa_ext_stream_restore_read(context, &RememberedVolumes::onEntry, this);
    if (operation == nullptr) {
        ready_ = true;
        return;
    }
    ++pending;
    pa_operation_unref(operation);
}

void RememberedVolumes::onServer(pa_context*, const pa_server_info* info, void* self) {
    auto& volumes = *static_cast<RememberedVolumes*>(self);
    --*volumes.pending_;
    if (info != nullptr && info->server_name != nullptr &&
        std::strstr(info->server_name, "PipeWire") != nullptr) {
        volumes.listsAll_ = false;
    }
}

void RememberedVolumes::onEntry(pa_context*, const pa_ext_stream_restore_info* info, int eol,
                                void* self) {
    auto& volumes = *static_cast<RememberedVolumes*>(self);
    if (eol != 0) {
        // The end of the list, or no module to answer (eol < 0).
        volumes.available_ = eol > 0;
        volumes.ready_ = true;
        --*volumes.pending_;
        return;
    }
    if (info == nullptr || info->name == nullptr) {
        return;
    }
    Entry entry;
    entry.channelMap = info->channel_map;
    entry.volume = info->volume;
    if (info->device != nullptr) {
        entry.device = info->device;
    }
    entry.mute = info->mute != 0;
    volumes.entries_[info->name] = entry;
}

void RememberedVolumes::putBack(pa_context* context, const std::vector<VolumeBefore>& keys,
                                int& pending) const {
    if (!available_) {
        return;
    }
    for (const VolumeBefore& before : keys) {
        pa_ext_stream_restore_info info{};
        info.name = before.key.c_str();
        const auto found = entries_.find(before.key);
        if (found != entries_.end()) {
            const Entry& entry = found->second;
            info.channel_map = entry.channelMap;
            info.volume = entry.volume;
            info.device = entry.device ? entry.device->c_str() : nullptr;
            info.mute = entry.mute ? 1 : 0;
        } else if (listsAll_) {
            const char* names[] = {before.key.c_str(), nullptr};
            track(pa_ext_stream_restore_delete(context, names, onAnswer, &pending), pending);
            continue;
        } else {
            info.channel_map = before.channelMap;
            info.volume = before.volume;
        }
        if (!listsAll_) {
            // PipeWire's session manager takes an entry only when it changes, and it has
            // remembered the fade's volume since the last one was written: a volume a step
            // off goes first, so that the entry written next is a change.
            pa_ext_stream_restore_info nudged = info;
            for (unsigned channel = 0; channel < nudged.volume.channels; ++channel) {
                nudged.volume.values[channel] += nudged.volume.values[channel] > 0 ? -1 : 1;
            }
            write(context, nudged, pending);
        }
        write(context, info, pending);
    }
}

void RememberedVolumes::write(pa_context* context, const pa_ext_stream_restore_info& info,
                              int& pending) const {
    track(pa_ext_stream_restore_write(context, PA_UPDATE_REPLACE, &info, 1, 0, onAnswer, &pending),
          pending);
}

void RememberedVolumes::clear() {
    entries_.clear();
    ready_ = false;
    available_ = false;
    listsAll_ = true;
}

} // namespace velquist::linux_backend
