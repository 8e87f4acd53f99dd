#pragma once

// A stream's volume during a fade, on PulseAudio's own (cubic) scale.

#include <pulse/volume.h>

namespace velquist::linux_backend {

// `original` with every channel's value multiplied by `level` (clamped to 0..1): the sound
// server's scale is cubic, so a linear share of its value follows fadeLevel's loudness scale.
// (pa_sw_volume_multiply would multiply amplitudes instead.)
pa_cvolume scaledVolume(const pa_cvolume& original, double level);

} // namespace velquist::linux_backend
