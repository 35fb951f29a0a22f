#pragma once
// Plays clips from a scene object through the installed audio back end.
//
// Its own clip (`clip`, `Play`, `Stop`, `loop`) is one voice at a time: Play
// restarts it. One-shots (`PlayOneShot`) are extra voices mixed over it and over
// each other; they end by themselves. Mute and volume apply at once to every
// voice of the source, also those already sounding; a muted source goes on
// playing silently. Sound is not spatial and runs on real time: the time scale
// does not slow it, Audio::SetPaused pauses it.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/object/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioSource";

    AudioClip* clip = nullptr;
    bool loop = false;        // read by Play
    bool playOnAwake = true;  // Play when enabled, if a clip is set

    // Starts `clip` from its beginning, replacing the source's own voice. No clip:
    // a warning, and nothing sounds.
    void Play();
    // Stops the source's own voice and every one-shot still sounding.
    void Stop();
    // Mixes `oneShot` over whatever this source plays, at volume × volumeScale.
    // No clip: a warning, and nothing sounds.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
    // True while anything of this source sounds (its own clip or a one-shot),
    // paused or muted included.
    bool isPlaying() const;

    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    bool Current() const;  // voices belong to the installed back end
    void ApplyVolume();

    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    uint32_t generation_ = 0;
    bool mute_ = false;
    float volume_ = 1.f;
};

}  // namespace engine
