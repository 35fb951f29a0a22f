#pragma once
// Sound through SDL2_mixer: a voice is a mixer channel playing a decoded chunk,
// 32 channels; when all are busy the oldest one-shot gives way. Clips of 10 s or
// more (the music) are decoded as they play instead, on the mixer's one music
// stream: a second such voice ends the first.
//
// The master bus: every voice plays at HEADROOM of its level (effects also at
// EFFECTS_TRIM), so the sums the game makes stay far from full scale inside the
// mixer, and the MasterLimiter on the mixer's output gives the level back and
// keeps every sample under CEILING.
#include <atomic>
#include <cstdint>
#include <memory>

struct _Mix_Music;

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MasterLimiter.h"

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr float HEADROOM = 0.25f;     // -12 dB inside the mixer
    static constexpr float EFFECTS_TRIM = 0.5f;  // effects sit 6 dB under their files' level
    static constexpr float CEILING = 0.97f;      // -0.26 dBFS

    // Opens the device (with the dummy-driver fallback, see Audio::OpenDevice);
    // nullptr when no device at all could be opened.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    const char* name() const override { return "mixer"; }
    void Prepare(AudioClip& clip) override;
    VoiceId Start(AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume, bool muted) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;

    // SDL's audio driver in use ("pulseaudio", "dummy", ...).
    const char* driver() const;
    // Called on the audio thread with every buffer the device plays, after the
    // limiter: 16-bit interleaved stereo, `bytes` long (tests). nullptr takes the
    // tap away.
    using OutputTap = void (*)(void* user, int16_t* samples, int bytes);
    void TapOutput(OutputTap tap, void* user);
    // Clips at least this long, prepared from now on, are streamed (tests).
    void SetStreamFrom(double seconds) { streamFrom_ = seconds; }

private:
    MixerAudioBackend();
    int ChannelOf(VoiceId voice) const;
    VoiceId StartStream(AudioClip& clip, _Mix_Music* music, const VoiceParams& params);
    bool IsStream(VoiceId voice) const;
    static void PostMix(void* self, unsigned char* stream, int bytes);

    static constexpr int CHANNELS = 32;
    uint32_t serial_;  // which device opening a prepared chunk belongs to
    uint32_t channelGeneration_[CHANNELS] = {};
    uint32_t nextGeneration_ = 1;
    uint32_t streamGeneration_ = 0;  // of the voice on the music stream; 0: none
    bool paused_ = false;
    double streamFrom_ = 10;
    MasterLimiter limiter_;  // audio thread only
    std::atomic<OutputTap> tap_{nullptr};
    std::atomic<void*> tapUser_{nullptr};
};

}  // namespace engine
