#pragma once
// Where sound goes: the mixer (a real or SDL's dummy device), the recording back
// end of headless runs, or silence. Audio sources talk to the installed one
// through Audio::backend() and hold only voice ids.
#include <cstdint>

namespace engine {

class AudioClip;

// One sounding instance of a clip. 0 is no voice. Ids are not reused by a back end.
using VoiceId = uint64_t;

struct VoiceParams {
    bool loop = false;
    // A one-shot (an effect mixed over whatever sounds) rather than a source's own clip.
    bool oneShot = false;
    float volume = 1;  // 0..1
    bool muted = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Readies a clip for playing (decoding, converting); called as it is loaded.
    virtual void Prepare(AudioClip& /*clip*/) {}
    // Starts a voice; 0 when it could not (the back end has said why).
    virtual VoiceId Start(AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume, bool muted) = 0;
    // False once the voice has ended, was stopped or is unknown. A paused voice is playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Pauses and resumes every voice, also those started while paused.
    virtual void SetPaused(bool paused) = 0;
};

// No device: nothing sounds and every voice has ended at once.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    VoiceId Start(AudioClip&, const VoiceParams&) override { return 0; }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float, bool) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetPaused(bool) override {}
};

}  // namespace engine
