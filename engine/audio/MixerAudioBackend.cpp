#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int LOOP_GROUP = 1;
constexpr int ONE_SHOT_GROUP = 2;
uint32_t openings = 0;

struct MixerClipData : AudioClipData {
    Mix_Chunk* chunk = nullptr;
    uint32_t serial = 0;
    ~MixerClipData() override { Mix_FreeChunk(chunk); }
};

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int MixerVolume(float volume, bool muted) {
    if (muted || !(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::fmin(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (!TryOpen()) {
        std::string why = SDL_GetError();
        // No sound card: a silent device that still mixes in real time keeps every
        // timing (voices end when they would) as it is with sound.
        Mix_CloseAudio();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool dummy = TryOpen();
        static bool told = false;
        if (!told) {
            told = true;
            Log::Warning("no sound device (" + why + "): the game runs without sound");
        }
        if (!dummy) return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() : serial_(++openings) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* MixerAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

void MixerAudioBackend::Prepare(AudioClip& clip) {
    if (clip.file().empty()) return;
    auto* data = dynamic_cast<MixerClipData*>(clip.backendData());
    if (data && data->serial == serial_) return;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip.file().string().c_str(), "rb"), 1);
    if (!chunk) {
        Log::Warning("sound \"" + clip.name() + "\" could not be decoded: " + Mix_GetError());
        clip.SetBackendData(nullptr);
        return;
    }
    auto fresh = std::make_unique<MixerClipData>();
    fresh->chunk = chunk;
    fresh->serial = serial_;
    clip.SetBackendData(std::move(fresh));
}

VoiceId MixerAudioBackend::Start(AudioClip& clip, const VoiceParams& params) {
    Prepare(clip);
    auto* data = dynamic_cast<MixerClipData*>(clip.backendData());
    if (!data || !data->chunk) return 0;
    // Choose the channel first, so its volume is right before the first sample mixes.
    int ch = -1;
    for (int i = 0; i < CHANNELS && ch < 0; ++i)
        if (!Mix_Playing(i)) ch = i;
    if (ch < 0) ch = Mix_GroupOldest(ONE_SHOT_GROUP);
    if (ch < 0) {
        Log::Warning("sound \"" + clip.name() + "\" dropped: every channel holds a loop");
        return 0;
    }
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixerVolume(params.volume, params.muted));
    Mix_GroupChannel(ch, params.loop ? LOOP_GROUP : ONE_SHOT_GROUP);
    if (Mix_PlayChannel(ch, data->chunk, params.loop ? -1 : 0) < 0) {
        Log::Warning("sound \"" + clip.name() + "\" could not be played: " + Mix_GetError());
        return 0;
    }
    if (paused_) Mix_Pause(ch);
    uint32_t gen = nextGeneration_++;
    channelGeneration_[ch] = gen;
    return (static_cast<VoiceId>(gen) << 8) | static_cast<VoiceId>(ch);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    int ch = static_cast<int>(voice & 0xff);
    uint32_t gen = static_cast<uint32_t>(voice >> 8);
    if (voice == 0 || ch >= CHANNELS || channelGeneration_[ch] != gen) return -1;
    return ch;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume, bool muted) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixerVolume(volume, muted));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
