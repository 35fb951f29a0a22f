#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr double TWO_PI = 6.283185307179586;
}

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

std::vector<float> Tone(const ToneSpec& spec) {
    const int64_t n = std::max<int64_t>(1, std::llround(spec.seconds * SAMPLE_RATE));
    std::vector<float> out(static_cast<size_t>(n));
    static const std::vector<Partial> SINE = {{1, 1, 0}};
    const std::vector<Partial>& partials = spec.partials.empty() ? SINE : spec.partials;
    std::vector<double> phase(partials.size(), 0.0);
    const double nyquist = SAMPLE_RATE * 0.5;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double hz = spec.hz * (spec.pitch ? spec.pitch(t) : 1.0);
        if (spec.vibratoDepth > 0) hz *= 1.0 + spec.vibratoDepth * std::sin(TWO_PI * spec.vibratoHz * t);
        double v = 0;
        for (size_t p = 0; p < partials.size(); ++p) {
            const Partial& part = partials[p];
            double f = hz * part.ratio;
            if (f >= nyquist * 0.95) continue;
            phase[p] += TWO_PI * f / SAMPLE_RATE;
            if (phase[p] > TWO_PI) phase[p] -= TWO_PI;
            v += part.level * std::exp(-part.decay * t) * std::sin(phase[p]);
        }
        double env = std::exp(-spec.decay * t);
        if (spec.attack > 0 && t < spec.attack) env *= t / spec.attack;
        double left = spec.seconds - t;
        if (spec.release > 0 && left < spec.release) env *= std::max(0.0, left / spec.release);
        out[static_cast<size_t>(i)] = static_cast<float>(v * env);
    }
    return out;
}

std::vector<float> NoiseBurst(Noise& noise, double seconds, double decay, double highPassHz, double attack) {
    const int64_t n = std::max<int64_t>(1, std::llround(seconds * SAMPLE_RATE));
    std::vector<float> out(static_cast<size_t>(n));
    // One-pole high-pass: y = a (y + x - x_prev).
    double rc = 1.0 / (TWO_PI * highPassHz);
    double a = rc / (rc + 1.0 / SAMPLE_RATE);
    double y = 0, prev = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double x = noise.Next();
        y = a * (y + x - prev);
        prev = x;
        double env = std::exp(-decay * t);
        if (t < attack) env *= t / attack;
        double left = seconds - t;
        if (left < 0.005) env *= left / 0.005;
        out[static_cast<size_t>(i)] = static_cast<float>(y * env);
    }
    return out;
}

Mix::Mix(double seconds, int channels, bool circular)
    : frames_(std::llround(seconds * SAMPLE_RATE)),
      channels_(channels),
      circular_(circular),
      samples_(static_cast<size_t>(frames_ * channels), 0.f) {}

void Mix::Add(const std::vector<float>& sound, double atSeconds, double gain, double pan) {
    const int64_t start = std::llround(atSeconds * SAMPLE_RATE);
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * 3.141592653589793;
    double g[2] = {gain * std::cos(angle) * std::sqrt(2.0), gain * std::sin(angle) * std::sqrt(2.0)};
    for (size_t i = 0; i < sound.size(); ++i) {
        int64_t f = start + static_cast<int64_t>(i);
        if (circular_)
            f = ((f % frames_) + frames_) % frames_;
        else if (f < 0 || f >= frames_)
            continue;
        if (channels_ == 1) {
            samples_[static_cast<size_t>(f)] += static_cast<float>(gain * sound[i]);
        } else {
            for (int c = 0; c < 2; ++c)
                samples_[static_cast<size_t>(f * channels_ + c)] += static_cast<float>(g[c] * sound[i]);
        }
    }
}

void Mix::Normalise(double peak) {
    float biggest = 0;
    for (float s : samples_) biggest = std::max(biggest, std::fabs(s));
    if (biggest <= 0) return;
    float k = static_cast<float>(peak / biggest);
    for (float& s : samples_) s *= k;
}

}  // namespace sfx
