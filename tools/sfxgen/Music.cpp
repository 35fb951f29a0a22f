// The music: a bouncy sixteen-bar loop in C major. Every note is mixed into a
// circular buffer, so the tails of the last bar ring on over the first and the
// loop point is like any other moment of the track.
#include <cmath>

#include "Sounds.h"
#include "Synth.h"

namespace sfx {

namespace {

constexpr double BEAT = 0.5;  // 120 beats a minute
constexpr double BAR = 4 * BEAT;
constexpr int BARS = 16;

struct Chord {
    double bass;      // root, low
    double notes[3];  // close voicing around middle C
};
constexpr Chord C_MAJOR{48, {60, 64, 67}}, G_MAJOR{43, {59, 62, 67}}, A_MINOR{45, {60, 64, 69}},
    F_MAJOR{41, {60, 65, 69}};
const Chord PROGRESSION[BARS] = {C_MAJOR, G_MAJOR, A_MINOR, F_MAJOR, C_MAJOR, G_MAJOR, F_MAJOR, G_MAJOR,
                                 F_MAJOR, G_MAJOR, C_MAJOR, A_MINOR, F_MAJOR, G_MAJOR, C_MAJOR, G_MAJOR};

struct Note {
    double beat;  // within the bar
    double beats;
    double midi;
};
// The tune, bar by bar: a call in the first eight bars, an answer in the next eight.
const std::vector<Note> MELODY[BARS] = {
    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 74}},
    {{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 1.5, 79}},
    {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 1, 81}, {2, 0.5, 79}, {2.5, 0.5, 76}, {3, 1, 72}},
    {{0, 1, 77}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 69}},
    {{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 1, 84}, {2.5, 0.5, 83}, {3, 1, 79}},
    {{0, 1, 74}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 74}, {3, 1, 71}},
    {{0, 0.5, 81}, {0.5, 0.5, 79}, {1, 0.5, 77}, {1.5, 1, 81}, {2.5, 1, 84}},
    {{0, 1, 83}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 2, 74}},
    {{0, 0.5, 69}, {0.5, 0.5, 72}, {1, 1, 77}, {2, 0.5, 76}, {2.5, 0.5, 77}, {3, 1, 81}},
    {{0, 1.5, 79}, {1.5, 0.5, 74}, {2, 1, 71}, {3, 1, 74}},
    {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 0.5, 83}, {2.5, 0.5, 81}, {3, 1, 79}},
    {{0, 1, 76}, {1, 1, 81}, {2, 0.5, 79}, {2.5, 0.5, 76}, {3, 1, 72}},
    {{0, 0.5, 77}, {0.5, 0.5, 81}, {1, 1, 84}, {2, 0.5, 81}, {2.5, 0.5, 77}, {3, 1, 76}},
    {{0, 0.5, 74}, {0.5, 0.5, 79}, {1, 1, 83}, {2, 0.5, 81}, {2.5, 0.5, 79}, {3, 1, 74}},
    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 76}},
    {{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 1, 79}},
};

// A mallet: a warm fundamental and a quick, bright strike.
std::vector<float> Mallet(double midi, double seconds) {
    ToneSpec t;
    t.hz = MidiHz(midi);
    t.seconds = seconds + 0.25;
    t.partials = {{1, 1, 1.5}, {2, 0.22, 6}, {4, 0.18, 16}, {6.2, 0.05, 30}};
    t.attack = 0.004;
    t.release = 0.12;
    t.decay = 1.5;
    return Tone(t);
}

// A round plucked bass.
std::vector<float> Bass(double midi, double seconds) {
    ToneSpec t;
    t.hz = MidiHz(midi);
    t.seconds = seconds;
    t.partials = {{1, 1, 2}, {2, 0.5, 5}, {3, 0.25, 8}, {4, 0.12, 12}};
    t.attack = 0.006;
    t.release = 0.05;
    t.decay = 2.5;
    return Tone(t);
}

// A short electric-piano chord stab on the off-beat.
std::vector<float> Stab(double midi) {
    ToneSpec t;
    t.hz = MidiHz(midi);
    t.seconds = 0.22;
    t.partials = {{1, 1, 0}, {2, 0.4, 10}, {3, 0.15, 18}};
    t.attack = 0.005;
    t.release = 0.06;
    t.decay = 9;
    return Tone(t);
}

// A soft pad holding the chord under everything.
std::vector<float> Pad(double midi) {
    ToneSpec t;
    t.hz = MidiHz(midi);
    t.seconds = BAR;
    t.partials = {{1, 1, 0}, {3, 0.11, 0}, {5, 0.04, 0}};
    t.attack = 0.35;
    t.release = 0.5;
    t.vibratoHz = 4.5;
    t.vibratoDepth = 0.002;
    return Tone(t);
}

std::vector<float> Kick() {
    ToneSpec t;
    t.hz = 110;
    t.seconds = 0.3;
    t.partials = {{1, 1, 0}};
    t.attack = 0.002;
    t.release = 0.05;
    t.decay = 13;
    t.pitch = [](double s) { return 0.45 + 0.55 * std::exp(-s * 30); };
    return Tone(t);
}

}  // namespace

engine::PcmBuffer MakeMusic() {
    Mix mix(BARS * BAR, 2, /*circular=*/true);
    Noise noise(0x5eed);
    const std::vector<float> kick = Kick();
    for (int bar = 0; bar < BARS; ++bar) {
        const double t0 = bar * BAR;
        const Chord& chord = PROGRESSION[bar];

        for (double n : chord.notes) mix.Add(Pad(n), t0, 0.06, -0.2);
        // The bass bounces: root, octave, root, fifth.
        mix.Add(Bass(chord.bass, 0.4), t0, 0.45);
        mix.Add(Bass(chord.bass + 12, 0.25), t0 + 1.5 * BEAT, 0.3);
        mix.Add(Bass(chord.bass, 0.4), t0 + 2 * BEAT, 0.4);
        mix.Add(Bass(chord.bass + 7, 0.25), t0 + 3.5 * BEAT, 0.3);
        for (double beat : {1.0, 3.0, 3.5})
            for (double n : chord.notes) mix.Add(Stab(n), t0 + beat * BEAT, beat == 3.5 ? 0.07 : 0.1, -0.45);

        // Drums: kick on one and three, a snap on two and four, hats on every eighth.
        mix.Add(kick, t0, 0.5);
        mix.Add(kick, t0 + 2 * BEAT, 0.45);
        if (bar % 4 == 3) mix.Add(kick, t0 + 3.5 * BEAT, 0.3);
        for (double beat : {1.0, 3.0}) {
            mix.Add(NoiseBurst(noise, 0.16, 28, 1200, 0.002), t0 + beat * BEAT, 0.22, 0.1);
            ToneSpec body;
            body.hz = 200;
            body.seconds = 0.1;
            body.decay = 30;
            mix.Add(Tone(body), t0 + beat * BEAT, 0.15);
        }
        for (int e = 0; e < 8; ++e)
            mix.Add(NoiseBurst(noise, 0.05, 70, 7000, 0.001), t0 + e * 0.5 * BEAT, e % 2 ? 0.12 : 0.07, 0.4);

        // The tune, with a soft echo three eighths later.
        for (const Note& n : MELODY[bar]) {
            std::vector<float> note = Mallet(n.midi, n.beats * BEAT);
            double at = t0 + n.beat * BEAT;
            mix.Add(note, at, 0.5, 0.15);
            mix.Add(note, at + 0.75 * BEAT, 0.13, -0.5);
            mix.Add(note, at + 1.5 * BEAT, 0.05, 0.6);
        }
    }
    mix.Normalise(MUSIC_PEAK);
    engine::PcmBuffer pcm;
    pcm.sampleRate = SAMPLE_RATE;
    pcm.channels = 2;
    pcm.samples = mix.samples();
    return pcm;
}

}  // namespace sfx
