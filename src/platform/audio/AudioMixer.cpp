/*
 * Steps a fractional cursor through each clip and adds interpolated samples straight into the
 * output; the cursor stays in the MixVoice, so the next call carries on where this one ended.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace rollover {

void MixVoices(std::span<float> out, int outputRate, std::span<MixVoice> voices, float listenerVolume) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (MixVoice& v : voices) {
        if (v.finished || !v.clip || v.clip->sampleCount() == 0) {
            v.finished = true;
            continue;
        }
        const auto& pcm = v.clip->samples();
        const double n = static_cast<double>(pcm.size());
        // Clip samples used per output sample: a 48000 Hz clip on a 44100 Hz output steps by about
        // 1.088.
        const double step = static_cast<double>(v.clip->sampleRate()) / outputRate;
        const float gain = std::clamp(v.gain, 0.0f, 1.0f);
        for (float& sample : out) {
            if (v.cursor >= n) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot so that a loop does not drift: cursor 100.5 in a 100-sample
                // clip goes on from 0.5, not 0.
                v.cursor = std::fmod(v.cursor, n);
            }
            const auto i = static_cast<size_t>(v.cursor);
            const double frac = v.cursor - static_cast<double>(i);
            // The sample after the last one is the first again when looping, silence otherwise.
            const float next = i + 1 < pcm.size() ? pcm[i + 1] : (v.loop ? pcm[0] : 0.0f);
            sample += gain * static_cast<float>(pcm[i] + frac * (next - pcm[i]));
            v.cursor += step;
        }
    }
    const float listener = std::clamp(listenerVolume, 0.0f, 1.0f);
    for (float& sample : out) sample = std::clamp(sample * listener, -1.0f, 1.0f);
}

}  // namespace rollover
