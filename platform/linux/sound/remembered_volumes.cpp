#include "platform/linux/sound/remembered_volumes.h"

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
    pa_operation* operation =
        pa_ext_stream_restore_read(context, &RememberedVolumes::onEntry, this);
    if (operation == nullptr) {
        ready_ = true;
        return;
    }
    ++pending;
    pa_operation_unref(operation);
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

void RememberedVolumes::putBack(pa_context* context, const std::vector<std::string>& keys,
                                int& pending) const {
    if (!available_) {
        return;
    }
    for (const std::string& key : keys) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            const char* names[] = {key.c_str(), nullptr};
            track(pa_ext_stream_restore_delete(context, names, onAnswer, &pending), pending);
            continue;
        }
        const Entry& entry = found->second;
        pa_ext_stream_restore_info info{};
        info.name = key.c_str();
        info.channel_map = entry.channelMap;
        info.volume = entry.volume;
        info.device = entry.device ? entry.device->c_str() : nullptr;
        info.mute = entry.mute ? 1 : 0;
        track(pa_ext_stream_restore_write(context, PA_UPDATE_REPLACE, &info, 1, 0, onAnswer,
                                          &pending),
              pending);
    }
}

void RememberedVolumes::clear() {
    entries_.clear();
    ready_ = false;
    available_ = false;
}

} // namespace velquist::linux_backend
