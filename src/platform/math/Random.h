#pragma once
// The engine's own random generator (xoshiro128**, seeded through splitmix64), with our own mapping
// to ranges so that a seed replays the same on every platform and standard library. Random::Range
// and the other shortcuts to the current engine's generator are in loop/EngineShortcuts.h.

#include <cstdint>

namespace rollover {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(uint64_t seed);
    [[nodiscard]] uint32_t NextU32();
    // Integer uniform in [min, max); returns min when max <= min.
    [[nodiscard]] int Range(int min, int max);
    // Float uniform in [min, max], both ends included.
    [[nodiscard]] float Range(float min, float max);
    // Float uniform in [0, 1].
    [[nodiscard]] float Value();

private:
    uint32_t s_[4]{};
};

}  // namespace rollover
