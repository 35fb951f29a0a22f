/*
 * Exercises AudioManager through a RecordingAudioBackend, whose list of playing voices tells the
 * tests what sounds and what is muted. SetUp installs the backend and then makes the GameManager
 * and the AudioManager. A test fills AssetStore with clips and runs Preload before it plays
 * anything that should be heard. The two mute switches are also looked up in the saved "_data"
 * record, so their effect and their saving are checked together.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "game/core/CoreFixture.h"
#include "game/flow/GameManager.h"
#include "game/services/AudioManager.h"

using namespace engine;

// Kept outside the unnamed namespace: a struct of this name inside it would be a different type
// from the one a header can refer to.
struct AudioManagerProbe {
    static const char* Sfx(int i) { return AudioManager::SBSFX(i); }
    static const char* Bgm(int i) { return AudioManager::SBBGM(i); }
};

namespace {

// The order matters: position i has to match the name AudioManager gives for effect i.
const char* CLIPS[] = {"Accept", "Buy", "Coin", "Decline", "Win", "Lose", "SwitchOn", "SwitchOff"};

class AudioManagerTest : public coretest::CoreTest {
protected:
    // Borrowed: Audio takes ownership in SetUp, so the pointer must not be used once TearDown has
    // installed nullptr.
    RecordingAudioBackend* rec = nullptr;
    AudioManager* audio = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        // A clip left by an earlier test would hide the gap that the missing-clip test depends on.
        AssetStore::ClearCache();
        auto r = std::make_unique<RecordingAudioBackend>();
        rec = r.get();
        Audio::Install(std::move(r));
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    void TearDown() override {
        // The scene goes first, so the audio sources are removed while their backend is still
        // installed.
        scene().Clear();
        Audio::Install(nullptr);
        AssetStore::ClearCache();
        CoreTest::TearDown();
    }
    // Registers the effects, apart from `except`, and the music under the paths Preload loads
    // from. Call it before Preload.
    void Clips(const std::string& except = "") {
        for (const char* c : CLIPS)
            if (c != except)
                AssetStore::Put<AudioClip>(std::string("Audio/SFX/") + c, AudioClip::Make(c, 0.5));
        AssetStore::Put<AudioClip>("Audio/BGM/BGM", AudioClip::Make("BGM", 30));
    }
    void Preload() {
        // Preload is a coroutine, so the clips are only there after some frames have run.
        audio->StartCoroutine(audio->Preload());
        RunFor(0.5);
    }
    // The clips sounding now, one-shots and music alike.
    std::vector<std::string> Sounding() const {
        std::vector<std::string> out;
        for (auto& v : rec->Playing())
            if (!v.params.muted) out.push_back(v.clip);
        return out;
    }
    bool SavedFlag(const char* member) {
        // A missing record or member reads as true, meaning switched on. A false result therefore
        // proves that the value was written.
        return nlohmann::json::parse(prefs().GetString("_data", "{}")).value(member, true);
    }
};

}  // namespace

TEST(AudioManagerNames, EffectAndMusicNamesByIndex) {
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(AudioManagerProbe::Sfx(i), CLIPS[i]);
    // The valid indices are 0 to 7; 8 and -1 lie just outside and give an empty name instead of
    // reading past the table.
    EXPECT_STREQ(AudioManagerProbe::Sfx(8), "");
    EXPECT_STREQ(AudioManagerProbe::Sfx(-1), "");
    EXPECT_STREQ(AudioManagerProbe::Bgm(0), "BGM");
    EXPECT_STREQ(AudioManagerProbe::Bgm(1), "");
}

TEST_F(AudioManagerTest, PreloadMakesTheTwoSourcesThenTheClips) {
    Clips();
    audio->PlayBGM(BGM::BGM);  // nothing to play on yet
    EXPECT_EQ(rec->startedCount(), 0);
    audio->StartCoroutine(audio->Preload());
    // No frame has run since StartCoroutine: the sources are made in the coroutine's first
    // stretch, before it waits for clips.
    std::vector<AudioSource*> sources;
    audio->gameObject().GetComponents(sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(audio->effectSource(), sources[0]);
    EXPECT_EQ(audio->musicSource(), sources[1]);
    EXPECT_FALSE(sources[0]->playOnAwake);
    EXPECT_FALSE(sources[1]->playOnAwake);
    audio->PlaySFX(SFX::COIN);  // the tables are empty until the clips arrive
    EXPECT_EQ(rec->startedCount(), 0);
    RunFor(0.5);
    audio->PlayBGM(BGM::BGM);
    audio->PlaySFX(SFX::BUY);
    audio->PlaySFX(SFX::ACCEPT);  // a pick-up: both sound, overlapping
    // Voices are listed in the order they were started, which makes the music entry 0 for the loop
    // check below.
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"BGM", "Buy", "Accept"}));
    EXPECT_TRUE(rec->Playing()[0].params.loop);
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesEffectsAtOnceAndIsSaved) {
    Clips();
    Preload();
    audio->PlaySFX(SFX::WIN);
    audio->MuteSound(true);
    EXPECT_TRUE(Sounding().empty());  // also the one already sounding
    EXPECT_FALSE(SavedFlag("sound"));
    EXPECT_FALSE(gm->Sound());
    audio->PlaySFX(SFX::ACCEPT);
    EXPECT_TRUE(Sounding().empty());
    audio->MuteSound(false);
    EXPECT_TRUE(SavedFlag("sound"));
    audio->PlaySFX(SFX::ACCEPT);
    // Effects started while muted played on silently, like the music does.
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"Win", "Accept", "Accept"}));
}

TEST_F(AudioManagerTest, TheMusicSwitchSilencesTheMusicWhichPlaysOn) {
    Clips();
    Preload();
    audio->PlayBGM(BGM::BGM);
    audio->MuteBGM(true);
    EXPECT_FALSE(SavedFlag("BGM"));
    EXPECT_TRUE(Sounding().empty());
    // Muting is not stopping: the source goes on playing, so the music can come back without a
    // restart.
    EXPECT_TRUE(audio->musicSource()->isPlaying());
    audio->PlaySFX(SFX::COIN);  // effects are not touched
    EXPECT_EQ(Sounding(), std::vector<std::string>{"Coin"});
    audio->MuteBGM(false);
    EXPECT_TRUE(SavedFlag("BGM"));
    // The music is still listed ahead of the coin, although it became audible later, because it
    // kept its old voice.
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"BGM", "Coin"}));
}

TEST_F(AudioManagerTest, AMusicSwitchSavedOffKeepsTheMusicSilentFromItsStart) {
    Clips();
    Preload();
    audio->MuteBGM(true);  // what the settings screen's Init does with a saved switch that is off
    audio->PlayBGM(BGM::BGM);
    // The voice has to exist before its flag is read; silence here means a muted voice, not an
    // absent one.
    ASSERT_EQ(rec->Playing().size(), 1u);
    EXPECT_TRUE(rec->Playing()[0].params.muted);
}

TEST_F(AudioManagerTest, AMissingClipLeavesOnlyThatEffectSilent) {
    Clips("Coin");
    Preload();
    EXPECT_EQ(log.Count(LogLevel::WARNING, "This Path: Audio/SFX/Coin may not be found"), 1);
    audio->PlayBGM(BGM::BGM);
    // Playing an effect without a clip adds no voice and does not disturb the music or the next
    // effect.
    audio->PlaySFX(SFX::COIN);
    audio->PlaySFX(SFX::DECLINE);
    EXPECT_EQ(Sounding(), (std::vector<std::string>{"BGM", "Decline"}));
}
