#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(float headroom, float ceiling, int sampleRate)
    : makeup_(1 / headroom),
      ceiling_(ceiling),
      release_(1 - std::exp(-1 / (RELEASE_SECONDS * static_cast<float>(sampleRate)))) {
    need_.fill(1);
}

void MasterLimiter::Process(int16_t* samples, int frames) {
    constexpr float SCALE = 1 / 32768.f;
    for (int f = 0; f < frames; ++f) {
        const float l = samples[2 * f] * SCALE * makeup_, r = samples[2 * f + 1] * SCALE * makeup_;
        const float peak = std::max(std::abs(l), std::abs(r));
        // The frame leaving the delay line goes out; the new one takes its place.
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.f;
        // Falls at once to what the loudest frame in the line needs (the one going
        // out included; the new one is LOOKAHEAD frames ahead, so the fall comes
        // before it), rises slowly.
        const float want = std::min(need, *std::min_element(need_.begin(), need_.end()));
        const float outL = delay_[2 * head_], outR = delay_[2 * head_ + 1];
        delay_[2 * head_] = l;
        delay_[2 * head_ + 1] = r;
        need_[head_] = need;
        head_ = (head_ + 1) % LOOKAHEAD;
        gain_ = want < gain_ ? want : gain_ + (want - gain_) * release_;
        // Whatever happens above, the output stays inside the ceiling.
        const float yl = std::clamp(outL * gain_, -ceiling_, ceiling_);
        const float yr = std::clamp(outR * gain_, -ceiling_, ceiling_);
        samples[2 * f] = static_cast<int16_t>(std::lround(yl * 32767.f));
        samples[2 * f + 1] = static_cast<int16_t>(std::lround(yr * 32767.f));
    }
}

}  // namespace engine
