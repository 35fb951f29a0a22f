// The SDL2_mixer back end on SDL's dummy driver, which mixes in real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SoundFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class MixerBackendTest : public enginetest::EngineTest {
protected:
    fs::path file =
        fs::temp_directory_path() /
        ("tiptoe_mixer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".wav");
    void TearDown() override { fs::remove(file); }

    std::unique_ptr<AudioClip> WriteClip(double seconds) {
        PcmBuffer pcm;
        for (int i = 0; i < static_cast<int>(seconds * pcm.sampleRate); ++i)
            pcm.samples.push_back(0.3f * static_cast<float>(std::sin(i * 0.05)));
        EXPECT_TRUE(WriteWav(file, pcm));
        return AudioClip::FromFile("Tone", file);
    }
    // Real time passes on the device; wait for it, up to a bound.
    template <class F>
    static bool WaitFor(F done, int maxMs = 3000) {
        for (int waited = 0; waited < maxMs; waited += 10) {
            if (done()) return true;
            SDL_Delay(10);
        }
        return done();
    }
};

TEST_F(MixerBackendTest, NoUsableDeviceFallsBackToTheDummyDriverAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_STREQ(mixer->driver(), "dummy");
    EXPECT_EQ(log.Count(LogLevel::WARNING, "runs without sound"), 1);
    mixer.reset();
    mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "runs without sound"), 1);
}

TEST_F(MixerBackendTest, OneShotsOverlapOnChannelsAndEndInRealTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    MixerAudioBackend* m = mixer.get();
    Audio::Install(std::move(mixer));
    auto clip = WriteClip(0.15);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->backendData(), nullptr) << "decoded as it loads";

    VoiceId a = m->Start(*clip, {false, true, 1, false});
    VoiceId b = m->Start(*clip, {false, true, 0.5f, true});
    VoiceId loop = m->Start(*clip, {true, false, 1, false});
    ASSERT_TRUE(a && b && loop);
    EXPECT_NE(a, b);
    EXPECT_TRUE(m->IsPlaying(a) && m->IsPlaying(b));
    EXPECT_TRUE(WaitFor([&] { return !m->IsPlaying(a) && !m->IsPlaying(b); }));
    EXPECT_TRUE(m->IsPlaying(loop));

    Audio::SetPaused(true);
    SDL_Delay(50);
    EXPECT_TRUE(m->IsPlaying(loop)) << "paused, not ended";
    VoiceId held = m->Start(*clip, {false, true, 1, false});
    SDL_Delay(300);
    EXPECT_TRUE(m->IsPlaying(held)) << "started while paused, so held";
    Audio::SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return !m->IsPlaying(held); }));
    m->Stop(loop);
    EXPECT_FALSE(m->IsPlaying(loop));
    Audio::Install(nullptr);
}

}  // namespace
