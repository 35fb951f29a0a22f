#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

constexpr int LOOP_GROUP = 1;
constexpr int ONE_SHOT_GROUP = 2;
uint32_t openings = 0;

// The mixer library is loaded when the device first opens, not with the game: it
// and what it links (a dozen decoders) take a good part of the start-up, before
// the first frame, that the loading screen need not wait for.
struct MixerLibrary {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_GroupChannel) GroupChannel = nullptr;
    decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
};
const MixerLibrary* mix = nullptr;

// Loads the library once for the run (it stays loaded); null after a warning when
// it is missing or lacks a function.
const MixerLibrary* LoadMixer() {
    static bool tried = false;
    static MixerLibrary lib;
    if (tried) return mix;
    tried = true;
#if defined(__EMSCRIPTEN__)
    // The browser loads no libraries at run time: the mixer is linked in.
    lib = {&::Mix_Init,       &::Mix_OpenAudio,   &::Mix_CloseAudio,       &::Mix_AllocateChannels,
           &::Mix_LoadWAV_RW, &::Mix_FreeChunk,   &::Mix_PlayChannelTimed, &::Mix_HaltChannel,
           &::Mix_Playing,    &::Mix_Volume,      &::Mix_GroupChannel,     &::Mix_GroupOldest,
           &::Mix_Pause,      &::Mix_Resume,      &::Mix_LoadMUS,          &::Mix_FreeMusic,
           &::Mix_PlayMusic,  &::Mix_HaltMusic,   &::Mix_VolumeMusic,      &::Mix_PlayingMusic,
           &::Mix_PauseMusic, &::Mix_ResumeMusic, &::Mix_SetPostMix};
    mix = &lib;
    return mix;
#else
    const char* names[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL2_mixer.dll",
                           "libSDL2_mixer-2.0.0.dylib"};
    void* handle = nullptr;
    for (const char* name : names)
        if ((handle = SDL_LoadObject(name))) break;
    if (!handle) {
        Log::Warning(std::string("no sound mixer library (") + SDL_GetError() +
                     "): the game runs without sound");
        return nullptr;
    }
    bool complete = true;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(SDL_LoadFunction(handle, name));
        complete = complete && fn;
    };
    find(lib.Init, "Mix_Init");
    find(lib.OpenAudio, "Mix_OpenAudio");
    find(lib.CloseAudio, "Mix_CloseAudio");
    find(lib.AllocateChannels, "Mix_AllocateChannels");
    find(lib.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(lib.FreeChunk, "Mix_FreeChunk");
    find(lib.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(lib.HaltChannel, "Mix_HaltChannel");
    find(lib.Playing, "Mix_Playing");
    find(lib.Volume, "Mix_Volume");
    find(lib.GroupChannel, "Mix_GroupChannel");
    find(lib.GroupOldest, "Mix_GroupOldest");
    find(lib.Pause, "Mix_Pause");
    find(lib.Resume, "Mix_Resume");
    find(lib.LoadMUS, "Mix_LoadMUS");
    find(lib.FreeMusic, "Mix_FreeMusic");
    find(lib.PlayMusic, "Mix_PlayMusic");
    find(lib.HaltMusic, "Mix_HaltMusic");
    find(lib.VolumeMusic, "Mix_VolumeMusic");
    find(lib.PlayingMusic, "Mix_PlayingMusic");
    find(lib.PauseMusic, "Mix_PauseMusic");
    find(lib.ResumeMusic, "Mix_ResumeMusic");
    find(lib.SetPostMix, "Mix_SetPostMix");
    if (!complete) {
        Log::Warning("the sound mixer library lacks a function: the game runs without sound");
        return nullptr;
    }
    mix = &lib;
    return mix;
#endif
}

struct MixerClipData : AudioClipData {
    Mix_Chunk* chunk = nullptr;  // decoded whole
    Mix_Music* music = nullptr;  // or decoded as it plays
    uint32_t serial = 0;
    ~MixerClipData() override {
        if (chunk) mix->FreeChunk(chunk);
        if (music) mix->FreeMusic(music);  // halts it first if it is sounding
    }
};

// The low byte of a voice id is its channel; this one is the music stream's.
constexpr VoiceId STREAM_CHANNEL = 0xff;

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix->OpenAudio(MixerAudioBackend::SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The mixer's 0..128 for a voice's volume, with the bus's headroom (and for
// effects their trim) applied; the master limiter gives the headroom back.
int MixerVolume(float volume, bool muted, float bus) {
    if (muted || !(volume > 0)) return 0;
    return std::max(1, static_cast<int>(std::lround(std::fmin(volume, 1.f) * bus * MIX_MAX_VOLUME)));
}
constexpr float EFFECT_BUS = MixerAudioBackend::HEADROOM * MixerAudioBackend::EFFECTS_TRIM;
constexpr float MUSIC_BUS = MixerAudioBackend::HEADROOM;

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (!LoadMixer()) return nullptr;
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (!TryOpen()) {
        std::string why = SDL_GetError();
        // No sound card: a silent device that still mixes in real time keeps every
        // timing (voices end when they would) as it is with sound.
        mix->CloseAudio();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool dummy = TryOpen();
        static bool told = false;
        if (!told) {
            told = true;
            Log::Warning("no sound device (" + why + "): the game runs without sound");
        }
        if (!dummy) return nullptr;
    }
    mix->AllocateChannels(CHANNELS);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::MixerAudioBackend() : serial_(++openings), limiter_(HEADROOM, CEILING, SAMPLE_RATE) {
    mix->SetPostMix(&MixerAudioBackend::PostMix, this);
}

MixerAudioBackend::~MixerAudioBackend() {
    mix->SetPostMix(nullptr, nullptr);
    mix->HaltChannel(-1);
    mix->HaltMusic();
    mix->CloseAudio();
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
    auto fresh = std::make_unique<MixerClipData>();
    fresh->serial = serial_;
    if (clip.length() >= streamFrom_) {
        // Long sounds (the music) are decoded as they play: 32 s of music decoded
        // whole would hold 5.6 MB. The stream loops seamlessly as well: at the end
        // the decoder starts over and fills the rest of the same mixing buffer.
        fresh->music = mix->LoadMUS(clip.file().string().c_str());
        if (!fresh->music) {
            Log::Warning("sound \"" + clip.name() + "\" could not be opened: " + Mix_GetError());
            clip.SetBackendData(nullptr);
            return;
        }
        clip.SetBackendData(std::move(fresh));
        return;
    }
    fresh->chunk = mix->LoadWAV_RW(SDL_RWFromFile(clip.file().string().c_str(), "rb"), 1);
    if (!fresh->chunk) {
        Log::Warning("sound \"" + clip.name() + "\" could not be decoded: " + Mix_GetError());
        clip.SetBackendData(nullptr);
        return;
    }
    clip.SetBackendData(std::move(fresh));
}

VoiceId MixerAudioBackend::Start(AudioClip& clip, const VoiceParams& params) {
    TraceVoiceStart(clip, params);
    Prepare(clip);
    auto* data = dynamic_cast<MixerClipData*>(clip.backendData());
    if (!data) return 0;
    if (data->music) return StartStream(clip, data->music, params);
    if (!data->chunk) return 0;
    // Choose the channel first, so its volume is right before the first sample mixes.
    int ch = -1;
    for (int i = 0; i < CHANNELS && ch < 0; ++i)
        if (!mix->Playing(i)) ch = i;
    if (ch < 0) ch = mix->GroupOldest(ONE_SHOT_GROUP);
    if (ch < 0) {
        Log::Warning("sound \"" + clip.name() + "\" dropped: every channel holds a loop");
        return 0;
    }
    mix->HaltChannel(ch);
    mix->Volume(ch, MixerVolume(params.volume, params.muted, EFFECT_BUS));
    mix->GroupChannel(ch, params.loop ? LOOP_GROUP : ONE_SHOT_GROUP);
    if (mix->PlayChannelTimed(ch, data->chunk, params.loop ? -1 : 0, -1) < 0) {
        Log::Warning("sound \"" + clip.name() + "\" could not be played: " + Mix_GetError());
        return 0;
    }
    if (paused_) mix->Pause(ch);
    uint32_t gen = nextGeneration_++;
    channelGeneration_[ch] = gen;
    return (static_cast<VoiceId>(gen) << 8) | static_cast<VoiceId>(ch);
}

void MixerAudioBackend::TapOutput(OutputTap tap, void* user) {
    // The audio thread reads the pair: the tap goes last on and first off.
    tap_.store(nullptr);
    tapUser_.store(user);
    tap_.store(tap);
}

void MixerAudioBackend::PostMix(void* self, Uint8* stream, int bytes) {
    // Device samples are 16-bit (MIX_DEFAULT_FORMAT), interleaved stereo.
    static_assert(MIX_DEFAULT_FORMAT == AUDIO_S16SYS);
    auto* backend = static_cast<MixerAudioBackend*>(self);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    backend->limiter_.Process(samples, bytes / 4);
    if (OutputTap tap = backend->tap_.load()) tap(backend->tapUser_.load(), samples, bytes);
}

VoiceId MixerAudioBackend::StartStream(AudioClip& clip, Mix_Music* music, const VoiceParams& params) {
    // One stream at a time: a new one ends the voice of the one before.
    mix->HaltMusic();
    streamGeneration_ = 0;
    mix->VolumeMusic(MixerVolume(params.volume, params.muted, MUSIC_BUS));
    if (mix->PlayMusic(music, params.loop ? -1 : 1) < 0) {
        Log::Warning("sound \"" + clip.name() + "\" could not be played: " + Mix_GetError());
        return 0;
    }
    if (paused_) mix->PauseMusic();
    streamGeneration_ = nextGeneration_++;
    return (static_cast<VoiceId>(streamGeneration_) << 8) | STREAM_CHANNEL;
}

bool MixerAudioBackend::IsStream(VoiceId voice) const {
    return voice != 0 && (voice & 0xff) == STREAM_CHANNEL && streamGeneration_ != 0 &&
           static_cast<uint32_t>(voice >> 8) == streamGeneration_;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    int ch = static_cast<int>(voice & 0xff);
    uint32_t gen = static_cast<uint32_t>(voice >> 8);
    if (voice == 0 || ch >= CHANNELS || channelGeneration_[ch] != gen) return -1;
    return ch;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (IsStream(voice)) {
        mix->HaltMusic();
        streamGeneration_ = 0;
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) mix->HaltChannel(ch);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume, bool muted) {
    if (IsStream(voice)) {
        mix->VolumeMusic(MixerVolume(volume, muted, MUSIC_BUS));
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) mix->Volume(ch, MixerVolume(volume, muted, EFFECT_BUS));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    if (IsStream(voice)) return mix->PlayingMusic() != 0;  // a paused stream still is
    int ch = ChannelOf(voice);
    return ch >= 0 && mix->Playing(ch) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        mix->Pause(-1);
        mix->PauseMusic();
    } else {
        mix->Resume(-1);
        mix->ResumeMusic();
    }
    if (Trace::Enabled()) Trace::Emit("audio-pause", {{"paused", paused}});
}

}  // namespace engine
