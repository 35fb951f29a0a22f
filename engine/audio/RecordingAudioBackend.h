#pragma once
// The headless back end: nothing sounds, but every voice lives for its clip's
// length on a clock (the engine's real time by default, so the time scale does
// not stretch sound), and what starts goes to the event trace:
//   sfx   {"clip": name}                     an audible one-shot
//   bgm   {"clip": name, "loop": bool}       a source's own clip started (+ "muted": true when muted)
//   mute  {"clip": name, "mute": bool}       a playing source clip muted or unmuted
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;  // seconds
    explicit RecordingAudioBackend(Clock clock = {});

    const char* name() const override { return "recording"; }
    VoiceId Start(AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume, bool muted) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;

    struct Voice {
        VoiceId id = 0;
        std::string clip;
        double length = 0;
        double startedAt = 0;  // on the back end's own clock, which stands still while paused
        VoiceParams params;
    };
    // The voices still sounding, oldest first.
    std::vector<Voice> Playing() const;
    // Every voice ever started, in order (also those that ended).
    int startedCount() const { return started_; }

private:
    double Now() const;  // the clock less the time spent paused
    bool Alive(const Voice& v) const;
    const Voice* Find(VoiceId id) const;
    void Prune();

    Clock clock_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    int started_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0, pausedTotal_ = 0;
};

}  // namespace engine
