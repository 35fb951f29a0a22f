// The master bus's limiter: below the ceiling it only gives the headroom back
// (one look-ahead late); above it no sample reaches full scale, the gain falls
// before the peak arrives and comes back after it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/MasterLimiter.h"

using engine::MasterLimiter;

namespace {

constexpr int RATE = 44100;
constexpr float HEADROOM = 0.25f, CEILING = 0.97f;
constexpr int L = MasterLimiter::LOOKAHEAD;

// Stereo frames of a sine at `level` of full scale (as the mixer hands them over,
// that is already at HEADROOM).
std::vector<int16_t> Sine(int frames, float level, float hz = 440) {
    std::vector<int16_t> s(frames * 2);
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(std::lround(level * 32767 * std::sin(6.2831853f * hz * i / RATE)));
        s[2 * i] = s[2 * i + 1] = v;
    }
    return s;
}

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

TEST(MasterLimiter, BelowTheCeilingTheLevelComesBackUnchangedOneLookAheadLate) {
    MasterLimiter limiter(HEADROOM, CEILING, RATE);
    const std::vector<int16_t> in = Sine(4096, 0.2f);  // 0.8 of full scale once given back
    std::vector<int16_t> out = in;
    limiter.Process(out.data(), 4096);
    for (int i = 0; i + L < 4096; ++i) ASSERT_NEAR(out[2 * (i + L)], in[2 * i] * 4, 4) << i;
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
}

TEST(MasterLimiter, LoudSumsNeverReachFullScaleAndTheGainComesBack) {
    struct Case {
        const char* what;
        float level;  // at the mixer, before the headroom is given back
    };
    for (const Case& c :
         {Case{"just over", 0.26f}, Case{"twice over", 0.5f}, Case{"at the mixer's full scale", 1.f}}) {
        MasterLimiter limiter(HEADROOM, CEILING, RATE);
        std::vector<int16_t> loud = Sine(RATE / 2, c.level), quiet = Sine(RATE, 0.1f);
        limiter.Process(loud.data(), RATE / 2);
        limiter.Process(quiet.data(), RATE);
        EXPECT_LE(Peak(loud), int(CEILING * 32767) + 1) << c.what;
        EXPECT_GT(Peak(loud), int(0.9f * 32767)) << c.what << ": limited, not just turned down";
        // Half a second after the loud part the quiet one is back at its level.
        EXPECT_GT(limiter.gain(), 0.99f) << c.what;
        EXPECT_NEAR(Peak(quiet, RATE), 0.4f * 32767, 0.01f * 32767) << c.what;
    }
}

TEST(MasterLimiter, TheGainFallsBeforeASpikeArrives) {
    MasterLimiter limiter(HEADROOM, CEILING, RATE);
    std::vector<int16_t> s = Sine(1024, 0.1f);
    s[2 * 600] = s[2 * 600 + 1] = 32767;  // four times full scale once given back
    std::vector<int16_t> out = s;
    limiter.Process(out.data(), 1024);
    EXPECT_LE(Peak(out), int(CEILING * 32767) + 1);
    // The spike leaves at frame 600 + L; the frames just before it are already quieter.
    const int before = 600 + L - 4;
    EXPECT_LT(std::abs(out[2 * before]), std::abs(s[2 * (before - L)] * 4) * 0.5f + 8);
}

}  // namespace
