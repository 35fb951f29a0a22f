#pragma once
// Small additive synthesis kit for the game's sounds: deterministic (no library
// random numbers, no clock), band-limited (oscillators are sums of harmonics
// below Nyquist) and click-free (every note ramps in and out).
#include <cstdint>
#include <functional>
#include <vector>

namespace sfx {

inline constexpr int SAMPLE_RATE = 44100;

double MidiHz(double note);

// A repeatable noise source (xorshift), -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t state_;
};

// One harmonic of a tone: ratio to the fundamental, level, and how fast it dies
// away (per second; 0 holds).
struct Partial {
    double ratio;
    double level;
    double decay = 0;
};

struct ToneSpec {
    double hz = 440;
    double seconds = 0.5;
    std::vector<Partial> partials;  // none: a plain sine
    double attack = 0.003;          // linear ramp in
    double release = 0.01;          // linear ramp out at the end
    double decay = 0;               // whole-tone exponential decay, per second
    // Pitch over time as a factor of hz (glides, drops); null holds the pitch.
    std::function<double(double t)> pitch;
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
};

// The tone's samples, mono. Partials at or above Nyquist are left out.
std::vector<float> Tone(const ToneSpec& spec);

// Noise through a one-pole high-pass (cutoff in Hz) with an exponential decay.
std::vector<float> NoiseBurst(Noise& noise, double seconds, double decay, double highPassHz,
                              double attack = 0.001);

// A stereo buffer that notes are mixed into. A circular buffer wraps what runs
// past the end back onto the start, so a loop of it has no seam.
class Mix {
public:
    Mix(double seconds, int channels, bool circular);
    int64_t frames() const { return frames_; }
    int channels() const { return channels_; }
    // Adds a mono sound at `seconds`, with gain and pan (-1 left .. 1 right, equal power).
    void Add(const std::vector<float>& sound, double atSeconds, double gain, double pan = 0);
    // Scales so the largest magnitude is `peak`.
    void Normalise(double peak);
    const std::vector<float>& samples() const { return samples_; }

private:
    int64_t frames_;
    int channels_;
    bool circular_;
    std::vector<float> samples_;
};

}  // namespace sfx
