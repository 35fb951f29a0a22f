#pragma once
// The one place that plays sound: one source for effects (one-shots that
// overlap), one for the looping music, both on the manager's own object.
//
// The boot runs Preload once, which makes the sources and loads every clip one
// after another from "Audio/SFX/<name>" and "Audio/BGM/<name>". A missing clip
// leaves its slot empty (the loader warns) and only that sound silent.
//
// The switches live in the saved record, reached through GameManager: MuteSound
// mutes the effect source, MuteBGM the music source (a music switch saved off is
// applied at boot by the settings screen, so the music starts silent).
#include <array>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Const.h"
#include "game/core/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

enum class SFX : int32_t {
    ACCEPT = 0,  // button presses, pick-ups
    BUY = 1,     // a skin bought, a pick-up
    COIN = 2,    // a coin counted into the balance
    DECLINE = 3,
    WIN = 4,
    LOSE = 5,
    SWITCHON = 6,
    SWITCHOFF = 7,
};

enum class BGM : int32_t {
    BGM = 0,
};

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";

    // Makes both sources and loads every clip. Run once, by the boot.
    engine::Routine Preload();
    // Starts `bgm` looping on the music source; nothing before Preload has made it.
    void PlayBGM(BGM bgm);
    // One-shot of `sfx` at full volume over whatever sounds; silent while muted.
    void PlaySFX(SFX sfx);
    // `sound` true mutes the effects; saves Sound = !sound.
    void MuteSound(bool sound);
    // `sound` true silences the music; saves BGM = !sound.
    void MuteBGM(bool sound);

    engine::AudioSource* effectSource() const;
    engine::AudioSource* musicSource() const;

private:
    friend struct AudioManagerProbe;  // tests

    // Clip names; empty for an index outside the enumerations.
    static const char* SBSFX(int tag);
    static const char* SBBGM(int tag);

    bool loaded = false;  // the clip tables exist
    std::array<engine::AudioClip*, Const::TOTAL_SFX> SFXClip{};
    std::array<engine::AudioClip*, Const::TOTAL_BGM> BGMClip{};
    engine::Ref<engine::AudioSource> audioSourceBGM;
    engine::Ref<engine::AudioSource> audioSourceSFX;
};
