#include "game/services/AudioManager.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "game/core/PreLoader.h"
#include "game/flow/GameManager.h"

ENGINE_REGISTER_COMPONENT(AudioManager, r) {}

const char* AudioManager::SBSFX(int tag) {
    static constexpr const char* NAMES[Const::TOTAL_SFX] = {"Accept", "Buy",  "Coin",     "Decline",
                                                            "Win",    "Lose", "SwitchOn", "SwitchOff"};
    return tag >= 0 && tag < Const::TOTAL_SFX ? NAMES[tag] : "";
}

const char* AudioManager::SBBGM(int tag) {
    return tag == static_cast<int>(BGM::BGM) ? "BGM" : "";
}

engine::AudioSource* AudioManager::effectSource() const {
    return audioSourceSFX.get();
}

engine::AudioSource* AudioManager::musicSource() const {
    return audioSourceBGM.get();
}

engine::Routine AudioManager::Preload() {
    engine::AudioSource* sfx = gameObject().AddComponent<engine::AudioSource>();
    engine::AudioSource* music = gameObject().AddComponent<engine::AudioSource>();
    sfx->playOnAwake = false;
    music->playOnAwake = false;
    audioSourceSFX = sfx;
    audioSourceBGM = music;
    SFXClip.fill(nullptr);
    BGMClip.fill(nullptr);
    loaded = true;
    co_await engine::WaitForFixedUpdate();

    // One slot for the clip last handed over; the loader always calls back, so
    // nothing stale is carried from one index to the next.
    engine::AudioClip* handed = nullptr;
    auto keep = [&handed](engine::AudioClip* clip) { handed = clip; };
    for (int i = 0; i < Const::TOTAL_SFX; ++i) {
        co_await PreLoader::LoadAudio(std::string(Const::SFX_PATH) + SBSFX(i), keep);
        SFXClip[i] = handed;
    }
    co_await PreLoader::LoadAudio(std::string(Const::BGM_PATH) + SBBGM(0), keep);
    BGMClip[0] = handed;
}

void AudioManager::PlayBGM(BGM bgm) {
    auto i = static_cast<size_t>(bgm);
    if (!audioSourceBGM || !loaded || i >= BGMClip.size()) return;
    audioSourceBGM->loop = true;
    audioSourceBGM->clip = BGMClip[i];
    // An empty slot leaves the music silent; the source warns about the missing clip.
    audioSourceBGM->Play();
}

void AudioManager::PlaySFX(SFX sfx) {
    auto i = static_cast<size_t>(sfx);
    if (!audioSourceSFX || i >= SFXClip.size()) return;
    audioSourceSFX->PlayOneShot(SFXClip[i], 1.f);
}

void AudioManager::MuteSound(bool sound) {
    if (audioSourceSFX) audioSourceSFX->SetMute(sound);
    if (GameManager* gm = GameManager::Instance()) gm->SetSound(!sound);
}

void AudioManager::MuteBGM(bool sound) {
    if (audioSourceBGM) audioSourceBGM->SetMute(sound);
    if (GameManager* gm = GameManager::Instance()) gm->SetBGM(!sound);
}
