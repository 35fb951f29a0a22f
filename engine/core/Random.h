#pragma once
// The one source of random draws (level bonus, random stages, coin bursts,
// particles). Seeded once; the same seed gives the same run.
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t Next();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();

private:
    static inline uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
