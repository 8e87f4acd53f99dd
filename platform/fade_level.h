#pragma once

// The end fade's curve, shared by the backends that carry it out.

#include <algorithm>
#include <cstdint>

namespace velquist {

// How loud an end fade leaves the sound `msToSilence` ms before silence, for a fade of
// `lengthMs`: 1 (the volume before the fade) until the fade begins, then falling at an even
// pace to 0 at silence. The level is on a loudness scale: sound servers whose volume scale
// is cubic (PulseAudio's, PipeWire's) take it as a fraction of that volume; amplitudeOf turns
// it into a factor for a linear one.
inline double fadeLevel(std::int64_t msToSilence, std::uint32_t lengthMs) {
    if (msToSilence <= 0) {
        return 0.0;
    }
    if (lengthMs == 0 || msToSilence >= std::int64_t{lengthMs}) {
        return 1.0;
    }
    return static_cast<double>(msToSilence) / static_cast<double>(lengthMs);
}

// The factor for a linear (amplitude) volume that sounds as loud as `level`.
inline double amplitudeOf(double level) {
    const double clamped = std::clamp(level, 0.0, 1.0);
    return clamped * clamped * clamped;
}

} // namespace velquist
