/*
 * Scales each channel of a stream's volume by a share clamped to 0..1, rounding to the nearest
 * step; example: 65536 at level 0.25 gives 16384.
 */
#include "platform/linux/sound/stream_volume.h"

#include <algorithm>
#include <cmath>

namespace velquist::linux_backend {

pa_cvolume scaledVolume(const pa_cvolume& original, double level) {
    const double share = std::clamp(level, 0.0, 1.0);
    pa_cvolume scaled = original;
    for (unsigned channel = 0; channel < original.channels && channel < PA_CHANNELS_MAX;
         ++channel) {
        scaled.values[channel] = static_cast<pa_volume_t>(
            std::llround(static_cast<double>(original.values[channel]) * share));
    }
    return scaled;
}

} // namespace velquist::linux_backend
