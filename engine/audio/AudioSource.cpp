/*
 * Plays a clip as the source's main voice and mixes one-shots over it, holding only voice ids from
 * the installed audio back end. Those ids mean something only to the back end that gave them, so
 * the source remembers the generation it started them under. Methods compare that with the present
 * generation before using an id, and after a change Play, Stop and PlayOneShot drop the old ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

// Mute and volume are registered through their setters, so loaded values are clamped and reach
// voices as well.
ENGINE_REGISTER_COMPONENT(AudioSource, r) {
    r.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("mute", &AudioSource::SetMute)
        .Property("volume", &AudioSource::SetVolume);
}

bool AudioSource::Current() const {
    return generation_ == Audio::generation();
}

void AudioSource::Play() {
    AudioBackend& b = Audio::backend();
    // Restarts the main voice only; one-shots of the same back end play on.
    if (Current() && main_) b.Stop(main_);
    main_ = 0;
    // These ids must be dropped before the generation is updated, or they would pass for voices of
    // the new back end.
    if (!Current()) oneShots_.clear();
    generation_ = Audio::generation();
    if (!clip) {
        Log::Warning("audio source on \"" + gameObject().name + "\" has no clip to play");
        return;
    }
    main_ = b.Start(*clip, {loop, false, volume_, mute_});
}

void AudioSource::Stop() {
    if (!Current()) {
        main_ = 0;
        oneShots_.clear();
        return;
    }
    AudioBackend& b = Audio::backend();
    if (main_) b.Stop(main_);
    for (auto& s : oneShots_) b.Stop(s.voice);
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("audio source on \"" + gameObject().name + "\" was given no clip for a one-shot");
        return;
    }
    AudioBackend& b = Audio::backend();
    if (!Current()) {
        main_ = 0;
        oneShots_.clear();
        generation_ = Audio::generation();
    }
    // Forget the ones that ended, so the list stays as short as what sounds.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.IsPlaying(s.voice); });
    // NaN and infinity become silence, as clamping would let NaN through.
    float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.f, 1.f) : 0.f;
    VoiceId v = b.Start(*oneShot, {false, true, volume_ * scale, mute_});
    // The scale is stored apart from the source's volume so that ApplyVolume can combine them
    // again: a scale of 0.5 gives 0.25 at volume 0.5, and 0.5 once the volume is 1.
    if (v) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    if (!Current()) return false;
    AudioBackend& b = Audio::backend();
    if (main_ && b.IsPlaying(main_)) return true;
    for (auto& s : oneShots_)
        if (b.IsPlaying(s.voice)) return true;
    return false;
}

void AudioSource::ApplyVolume() {
    // With the back end replaced there is no voice to adjust; the stored values take effect at the
    // next start.
    if (!Current()) return;
    AudioBackend& b = Audio::backend();
    if (main_) b.SetVolume(main_, volume_, mute_);
    for (auto& s : oneShots_) b.SetVolume(s.voice, volume_ * s.scale, mute_);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    ApplyVolume();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Harmless after OnDisable, which has already left no voice ids to stop.
    Stop();
}

}  // namespace engine
