#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

using namespace engine;

namespace {

class AudioSourceTest : public enginetest::EngineTest {
protected:
    RecordingAudioBackend* rec = nullptr;
    std::vector<std::string> trace;
    Trace::Sink sink = [this](std::string_view kind, const nlohmann::ordered_json& f) {
        trace.push_back(std::string(kind) + " " + f.dump());
    };
    std::unique_ptr<AudioClip> coin = AudioClip::Make("Coin", 0.5);
    std::unique_ptr<AudioClip> click = AudioClip::Make("Accept", 0.2);
    std::unique_ptr<AudioClip> music = AudioClip::Make("BGM", 1.0);
    AudioSource* src = nullptr;

    void SetUp() override {
        auto r = std::make_unique<RecordingAudioBackend>();
        rec = r.get();
        Audio::Install(std::move(r));
        Trace::SetSink(&sink);
        src = GameObject::Create("Audio")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        Trace::SetSink(nullptr);
        Audio::SetPaused(false);
        Audio::Install(nullptr);
    }
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (auto& v : rec->Playing()) names.push_back(v.clip);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
    src->PlayOneShot(coin.get());
    src->PlayOneShot(click.get());
    src->PlayOneShot(coin.get());
    EXPECT_EQ(Playing(), (Names{"Coin", "Accept", "Coin"}));
    EXPECT_EQ(trace, (Names{R"(sfx {"clip":"Coin"})", R"(sfx {"clip":"Accept"})", R"(sfx {"clip":"Coin"})"}));
    EXPECT_TRUE(src->isPlaying());
    RunFor(0.3);
    EXPECT_EQ(Playing(), (Names{"Coin", "Coin"}));
    RunFor(0.25);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheSourcesOwnClipAndLeavesOneShotsSounding) {
    src->clip = music.get();
    src->loop = true;
    src->Play();
    src->PlayOneShot(coin.get());
    src->Play();
    EXPECT_EQ(Playing(), (Names{"Coin", "BGM"}));
    EXPECT_EQ(trace.front(), R"(bgm {"clip":"BGM","loop":true})");
    RunFor(5);
    EXPECT_EQ(Playing(), (Names{"BGM"})) << "a loop outlives its length";
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAndStopSilencesOneShotsToo) {
    src->clip = music.get();
    src->Play();
    src->PlayOneShot(coin.get());
    EXPECT_EQ(trace.front(), R"(bgm {"clip":"BGM","loop":false})");
    RunFor(0.6);
    EXPECT_EQ(Playing(), (Names{"BGM"}));
    RunFor(0.5);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    src->PlayOneShot(coin.get());
    src->Stop();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(AudioSourceTest, MuteSilencesEverythingAtOnceAndWhatStartsWhileMuted) {
    src->clip = music.get();
    src->loop = true;
    src->Play();
    src->PlayOneShot(coin.get());
    trace.clear();
    src->SetMute(true);
    EXPECT_EQ(trace, (Names{R"(mute {"clip":"BGM","mute":true})"}));
    for (auto& v : rec->Playing()) EXPECT_TRUE(v.params.muted) << v.clip;
    src->PlayOneShot(click.get());
    EXPECT_EQ(trace.size(), 1u) << "a muted one-shot is not heard";
    EXPECT_EQ(Playing().size(), 3u) << "but it runs, silently";
    src->Play();
    EXPECT_EQ(trace.back(), R"(bgm {"clip":"BGM","loop":true,"muted":true})");
    src->SetMute(false);
    src->PlayOneShot(click.get());
    EXPECT_EQ(trace.back(), R"(sfx {"clip":"Accept"})");
    for (auto& v : rec->Playing()) EXPECT_FALSE(v.params.muted) << v.clip;
}

TEST_F(AudioSourceTest, VolumeScalesOneShotsAndZeroIsSilent) {
    src->SetVolume(0.5f);
    src->PlayOneShot(coin.get(), 0.5f);
    ASSERT_EQ(rec->Playing().size(), 1u);
    EXPECT_FLOAT_EQ(rec->Playing()[0].params.volume, 0.25f);
    src->SetVolume(1.f);
    EXPECT_FLOAT_EQ(rec->Playing()[0].params.volume, 0.5f) << "the scale stays with the one-shot";
    trace.clear();
    src->PlayOneShot(coin.get(), 0.f);
    src->SetVolume(7.f);
    EXPECT_FLOAT_EQ(src->volume(), 1.f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndResumeGoesOnWhereItWas) {
    src->PlayOneShot(coin.get());
    RunFor(0.2);
    Audio::SetPaused(true);
    RunFor(3);
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(click.get());  // started while hidden: held too
    Audio::SetPaused(false);
    RunFor(0.25);
    EXPECT_EQ(Playing(), (Names{"Coin"}));
    RunFor(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleDoesNotStretchSound) {
    engine.SetTimeScale(0);
    src->PlayOneShot(coin.get());
    RunFor(0.55);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    src->clip = music.get();
    src->loop = true;
    src->Play();
    src->SetEnabled(false);
    EXPECT_TRUE(Playing().empty());
    src->SetEnabled(true);
    EXPECT_EQ(Playing(), (Names{"BGM"})) << "play on awake";
    Destroy(&src->gameObject());
    Tick();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(AudioSourceTest, MissingClipsWarnAndPlayNothing) {
    src->PlayOneShot(nullptr);
    src->Play();
    EXPECT_EQ(log.Count(LogLevel::WARNING), 2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(trace.empty());
}

TEST_F(AudioSourceTest, VoicesOfAReplacedBackEndAreGone) {
    src->clip = music.get();
    src->loop = true;
    src->Play();
    auto fresh = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = fresh.get();
    Audio::Install(std::move(fresh));
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(coin.get());
    EXPECT_EQ(second->Playing().size(), 1u);
    rec = second;
}

}  // namespace
