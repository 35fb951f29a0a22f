#pragma once
// The master bus's last stage: every voice is mixed with headroom (the mixer
// plays each at `headroom` of its level, so sums of several loud sounds stay far
// from full scale), and this gives the level back and keeps the result under
// `ceiling`. When the restored sum would go over, a look-ahead peak limiter
// lowers the gain just before the peak (LOOKAHEAD frames early, so the output is
// that much late) and lets it back up over RELEASE_SECONDS. Below the ceiling
// the signal passes untouched, only delayed: the music keeps its level.
//
// Runs on the audio thread, on 16-bit interleaved stereo; no allocation after
// construction.
#include <array>
#include <cstdint>

namespace engine {

class MasterLimiter {
public:
    static constexpr int LOOKAHEAD = 64;  // frames, 1.45 ms at 44.1 kHz
    static constexpr float RELEASE_SECONDS = 0.08f;

    MasterLimiter(float headroom, float ceiling, int sampleRate);

    // In place: `frames` stereo frames of 16-bit samples.
    void Process(int16_t* samples, int frames);

    float gain() const { return gain_; }  // the gain last applied (1: not limiting)

private:
    float makeup_, ceiling_, release_;
    float gain_ = 1;
    // The delay line: the last LOOKAHEAD frames (left, right) and the gain each
    // needs, so the gain applied to a frame is the least any frame ahead needs.
    std::array<float, LOOKAHEAD * 2> delay_{};
    std::array<float, LOOKAHEAD> need_{};
    int head_ = 0;
};

}  // namespace engine
