#pragma once
// Sound through SDL2_mixer: every voice is a mixer channel playing a decoded
// chunk (music too, so a loop is seamless to the sample). 32 channels; when all
// are busy the oldest one-shot gives way.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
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

private:
    MixerAudioBackend();
    int ChannelOf(VoiceId voice) const;

    static constexpr int CHANNELS = 32;
    uint32_t serial_;  // which device opening a prepared chunk belongs to
    uint32_t channelGeneration_[CHANNELS] = {};
    uint32_t nextGeneration_ = 1;
    bool paused_ = false;
};

}  // namespace engine
