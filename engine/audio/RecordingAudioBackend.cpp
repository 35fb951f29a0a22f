#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceTrace.h"
#include "engine/core/Trace.h"
#include "engine/time/Engine.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Engine::HasCurrent() ? Time::unscaledTime() : 0.0; };
    voices_.reserve(32);
}

double RecordingAudioBackend::Now() const {
    double t = clock_();
    return (paused_ ? pausedAt_ : t) - pausedTotal_;
}

bool RecordingAudioBackend::Alive(const Voice& v) const {
    return v.params.loop || Now() - v.startedAt < v.length;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void RecordingAudioBackend::Prune() {
    std::erase_if(voices_, [&](const Voice& v) { return !Alive(v); });
}

VoiceId RecordingAudioBackend::Start(AudioClip& clip, const VoiceParams& params) {
    Prune();
    Voice v{next_++, clip.name(), clip.length(), Now(), params};
    ++started_;
    TraceVoiceStart(clip, params);
    // A clip of no length is over as it starts (unless it loops), like on a device.
    if (!params.loop && v.length <= 0) return v.id;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume, bool muted) {
    for (auto& v : voices_) {
        if (v.id != voice || !Alive(v)) continue;
        if (v.params.muted != muted && !v.params.oneShot && Trace::Enabled())
            Trace::Emit("mute", {{"clip", v.clip}, {"mute", muted}});
        v.params.volume = volume;
        v.params.muted = muted;
    }
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Alive(*v);
}

void RecordingAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    double t = clock_();
    if (paused)
        pausedAt_ = t;
    else
        pausedTotal_ += t - pausedAt_;
    paused_ = paused;
    if (Trace::Enabled()) Trace::Emit("audio-pause", {{"paused", paused}});
}

std::vector<RecordingAudioBackend::Voice> RecordingAudioBackend::Playing() const {
    std::vector<Voice> out;
    for (auto& v : voices_)
        if (Alive(v)) out.push_back(v);
    return out;
}

}  // namespace engine
