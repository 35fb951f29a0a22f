// The eight effects. Each is short, starts at once and dies away to silence.
#include <cmath>

#include "Sounds.h"
#include "Synth.h"

namespace sfx {

namespace {

engine::PcmBuffer Finish(Mix& mix) {
    mix.Normalise(EFFECT_PEAK);
    engine::PcmBuffer pcm;
    pcm.sampleRate = SAMPLE_RATE;
    pcm.channels = 1;
    pcm.samples = mix.samples();
    return pcm;
}

// A bright, short tone with a little metal in it: bells, dings, blips.
ToneSpec Bell(double hz, double seconds, double decay) {
    ToneSpec t;
    t.hz = hz;
    t.seconds = seconds;
    t.partials = {{1, 1, 0}, {2, 0.35, 4}, {3, 0.18, 8}, {4.2, 0.12, 14}, {5.4, 0.06, 20}};
    t.attack = 0.002;
    t.release = 0.02;
    t.decay = decay;
    return t;
}

// Brass-like: many harmonics that fall off gently.
ToneSpec Brass(double hz, double seconds) {
    ToneSpec t;
    t.hz = hz;
    t.seconds = seconds;
    t.partials = {{1, 1, 0}, {2, 0.6, 1}, {3, 0.4, 2}, {4, 0.25, 3}, {5, 0.15, 4}, {6, 0.08, 5}};
    t.attack = 0.015;
    t.release = 0.05;
    t.decay = 1.2;
    return t;
}

// Accept: a crisp button click, a falling blip over a touch of noise.
engine::PcmBuffer Accept() {
    Mix mix(0.07, 1, false);
    ToneSpec t;
    t.hz = 1500;
    t.seconds = 0.06;
    t.partials = {{1, 1, 0}, {2, 0.3, 30}};
    t.attack = 0.001;
    t.release = 0.01;
    t.decay = 55;
    t.pitch = [](double s) { return 1.0 - 0.4 * std::min(1.0, s / 0.03); };
    mix.Add(Tone(t), 0, 1.0);
    Noise noise(11);
    mix.Add(NoiseBurst(noise, 0.015, 300, 2500), 0, 0.25);
    return Finish(mix);
}

// Buy: a cash register, a metallic rattle and then two bright bells.
engine::PcmBuffer Buy() {
    Mix mix(0.75, 1, false);
    Noise noise(23);
    mix.Add(NoiseBurst(noise, 0.06, 60, 3000), 0, 0.45);
    ToneSpec drawer;
    drawer.hz = 2200;
    drawer.seconds = 0.05;
    drawer.partials = {{1, 1, 0}, {1.47, 0.7, 0}, {2.13, 0.5, 0}};
    drawer.decay = 60;
    drawer.attack = 0.001;
    mix.Add(Tone(drawer), 0.0, 0.4);
    mix.Add(Tone(Bell(MidiHz(88), 0.62, 5)), 0.07, 0.8);  // E6
    mix.Add(Tone(Bell(MidiHz(93), 0.55, 5)), 0.16, 0.9);  // A6
    return Finish(mix);
}

// Coin: the classic two-step ding, up a fourth.
engine::PcmBuffer Coin() {
    Mix mix(0.42, 1, false);
    ToneSpec first = Bell(MidiHz(83), 0.08, 2);  // B5
    first.release = 0.008;
    mix.Add(Tone(first), 0, 0.8);
    mix.Add(Tone(Bell(MidiHz(88), 0.34, 9)), 0.075, 1.0);  // E6
    return Finish(mix);
}

// Decline: a soft, low buzz that sinks a little.
engine::PcmBuffer Decline() {
    Mix mix(0.32, 1, false);
    ToneSpec t;
    t.hz = 150;
    t.seconds = 0.3;
    for (int h = 1; h <= 9; ++h) t.partials.push_back({double(h), 1.0 / (h * h) + (h % 2 ? 0.05 : 0), 0});
    t.attack = 0.01;
    t.release = 0.08;
    t.decay = 3;
    t.pitch = [](double s) { return 1.0 - 0.12 * s / 0.3; };
    t.vibratoHz = 28;
    t.vibratoDepth = 0.012;
    mix.Add(Tone(t), 0, 1.0);
    return Finish(mix);
}

// Win: a short rising fanfare that lands on a held major chord.
engine::PcmBuffer Win() {
    Mix mix(1.45, 1, false);
    const double notes[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i) mix.Add(Tone(Brass(MidiHz(notes[i]), 0.16)), i * 0.13, 0.7);
    for (double n : {72.0, 76.0, 79.0, 84.0}) mix.Add(Tone(Brass(MidiHz(n), 1.05)), 0.39, 0.45);  // C major
    mix.Add(Tone(Bell(MidiHz(96), 0.9, 4)), 0.39, 0.25);  // a glint on top
    return Finish(mix);
}

// Lose: four falling notes, the last one drooping with a wobble.
engine::PcmBuffer Lose() {
    Mix mix(1.6, 1, false);
    const double notes[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i) {
        ToneSpec t = Brass(MidiHz(notes[i]), 0.28);
        t.decay = 3;
        mix.Add(Tone(t), i * 0.3, 0.8);
    }
    ToneSpec last = Brass(MidiHz(64), 0.7);  // E4, sagging
    last.decay = 2;
    last.release = 0.2;
    last.vibratoHz = 6;
    last.vibratoDepth = 0.02;
    last.pitch = [](double s) { return 1.0 - 0.06 * std::min(1.0, s / 0.7); };
    mix.Add(Tone(last), 0.9, 0.9);
    return Finish(mix);
}

// Switch clicks: two quick ticks, up for on and down for off.
engine::PcmBuffer Switch(bool on) {
    Mix mix(0.09, 1, false);
    const double hz[2] = {on ? 1800.0 : 2600.0, on ? 2600.0 : 1500.0};
    Noise noise(on ? 31 : 37);
    for (int i = 0; i < 2; ++i) {
        ToneSpec t;
        t.hz = hz[i];
        t.seconds = 0.03;
        t.partials = {{1, 1, 0}, {2.7, 0.3, 80}};
        t.attack = 0.0008;
        t.release = 0.006;
        t.decay = 140;
        mix.Add(Tone(t), i * 0.04, i == 0 ? 0.7 : 1.0);
        mix.Add(NoiseBurst(noise, 0.008, 500, 4000), i * 0.04, 0.3);
    }
    return Finish(mix);
}

}  // namespace

engine::PcmBuffer MakeEffect(std::string_view name) {
    if (name == "Accept") return Accept();
    if (name == "Buy") return Buy();
    if (name == "Coin") return Coin();
    if (name == "Decline") return Decline();
    if (name == "Win") return Win();
    if (name == "Lose") return Lose();
    if (name == "SwitchOn") return Switch(true);
    if (name == "SwitchOff") return Switch(false);
    return {};
}

}  // namespace sfx
