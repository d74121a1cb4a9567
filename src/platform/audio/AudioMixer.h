#pragma once
// The mixing step run on the audio thread: sums the voices into a mono float buffer. Pure and
// allocation-free, so it can be tested on a plain buffer.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace rollover {

struct MixVoice {
    uint64_t id = 0;  // one per Play call, so a restart is a new voice
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0;  // position in the clip's samples (fractional when the rates differ)
    float gain = 1;     // the source's volume, 0 to 1
    bool loop = false;
    bool finished = false;  // set by MixVoices when a non-looping voice runs off its end
};

// Overwrites `out` (mono, `outputRate` Hz) with the sum of the voices, each times its gain, all times
// `listenerVolume`, clamped to [-1, 1]. Advances each voice's cursor by the samples it produced,
// resampling linearly when the clip's rate differs from the output's.
void MixVoices(std::span<float> out, int outputRate, std::span<MixVoice> voices, float listenerVolume);

}  // namespace rollover
