// The SDL2_mixer back end on SDL's dummy driver, which mixes in real time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SoundFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Captures what the device plays, from the tap's installation on.
struct Capture {
    explicit Capture(size_t samples) : samples(samples) {}
    std::vector<int16_t> samples;  // interleaved stereo
    std::atomic<size_t> size{0};
    bool Full() const { return size.load() == samples.size(); }
    static void Tap(void* user, int16_t* out, int bytes) {
        auto* c = static_cast<Capture*>(user);
        size_t at = c->size.load();
        size_t n = std::min(static_cast<size_t>(bytes) / sizeof(int16_t), c->samples.size() - at);
        std::copy(out, out + n, c->samples.begin() + static_cast<std::ptrdiff_t>(at));
        c->size.store(at + n);
    }
};

class MixerBackendTest : public enginetest::EngineTest {
protected:
    fs::path file = fs::temp_directory_path() /
                    ("tiptoe_mixer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    void TearDown() override { fs::remove(file); }

    std::unique_ptr<AudioClip> WriteClip(double seconds) {
        PcmBuffer pcm;
        for (int i = 0; i < static_cast<int>(seconds * pcm.sampleRate); ++i)
            pcm.samples.push_back(0.3f * static_cast<float>(std::sin(i * 0.05)));
        EXPECT_TRUE(WriteWav(file, pcm));
        return AudioClip::FromFile("Tone", file);
    }
    // The mixer on SDL's dummy driver, installed as the game's back end.
    static MixerAudioBackend* InstallDummyDevice() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto mixer = MixerAudioBackend::Open();
        MixerAudioBackend* m = mixer.get();
        if (m) Audio::Install(std::move(mixer));
        return m;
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
    MixerAudioBackend* m = InstallDummyDevice();
    ASSERT_NE(m, nullptr);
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

TEST_F(MixerBackendTest, LongClipsStreamOneAtATimeAndLoopUntilStopped) {
    MixerAudioBackend* m = InstallDummyDevice();
    ASSERT_NE(m, nullptr);
    m->SetStreamFrom(0.1);
    auto music = WriteClip(0.15);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->backendData(), nullptr);

    VoiceId loop = m->Start(*music, {true, false, 1, false});
    VoiceId effect = m->Start(*music, {false, true, 1, false});
    ASSERT_TRUE(loop && effect);
    EXPECT_FALSE(m->IsPlaying(loop)) << "the second stream took the music's place";
    EXPECT_TRUE(WaitFor([&] { return !m->IsPlaying(effect); })) << "played once, then ended";

    loop = m->Start(*music, {true, false, 0.5f, false});
    SDL_Delay(500);  // more than three times round
    EXPECT_TRUE(m->IsPlaying(loop));
    // Muted, the stream sounds no more; unmuted, it does again.
    auto heard = [&] {
        Capture c(4410 * 2);
        m->TapOutput(&Capture::Tap, &c);
        WaitFor([&] { return c.Full(); });
        m->TapOutput(nullptr, nullptr);
        int loudest = 0;
        for (int16_t v : c.samples) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        return loudest;
    };
    EXPECT_GT(heard(), 3000);
    m->SetVolume(loop, 1, true);
    SDL_Delay(50);  // what was mixed before the change has played
    EXPECT_EQ(heard(), 0);
    m->SetVolume(loop, 1, false);
    SDL_Delay(50);
    EXPECT_GT(heard(), 6000);
    Audio::SetPaused(true);
    SDL_Delay(50);
    EXPECT_TRUE(m->IsPlaying(loop)) << "paused, not ended";
    Audio::SetPaused(false);
    m->Stop(loop);
    EXPECT_FALSE(m->IsPlaying(loop));
    m->Stop(effect);  // long gone: nothing happens
    m->SetVolume(effect, 1, false);

    // Short clips still play on channels beside the stream.
    m->SetStreamFrom(10);
    fs::remove(file);
    auto shortClip = WriteClip(0.15);
    VoiceId voice = m->Start(*shortClip, {false, true, 1, false});
    loop = m->Start(*music, {true, false, 1, false});
    EXPECT_TRUE(m->IsPlaying(voice) && m->IsPlaying(loop));
    Audio::Install(nullptr);
}

TEST_F(MixerBackendTest, AStreamedLoopGoesRoundWithoutAGapOrAJump) {
    MixerAudioBackend* m = InstallDummyDevice();
    ASSERT_NE(m, nullptr);
    m->SetStreamFrom(0.1);
    // 88 whole periods of 441 Hz: a clip whose end meets its start.
    PcmBuffer pcm;
    for (int i = 0; i < 8800; ++i)
        pcm.samples.push_back(0.3f * static_cast<float>(std::sin(2 * M_PI * i / 100.0)));
    ASSERT_TRUE(WriteWav(file, pcm));
    auto clip = AudioClip::FromFile("Loop", file);
    ASSERT_NE(clip, nullptr);

    // From the first sound on, neighbouring samples differ no more than the sine's
    // own steepest step (0.3 * 2 pi / 100 of full scale, 618) allows: a gap or a
    // restart off the beat at any of the four turns would jump by thousands. A fault
    // of the loop is there every time; a machine too busy to keep SDL's dummy device
    // in step once is not, so up to three listens.
    constexpr size_t CAPACITY = 44100 * 2;  // one second of stereo
    int worst = 0;
    std::string where;
    for (int listen = 0; listen < 3; ++listen) {
        // The limiter's look-ahead still holds the last moment of the listen before,
        // which comes out after its stop: heard first, it would be a jump to silence
        // every time. Let two of the device's buffers go by before listening.
        auto drain = std::make_unique<Capture>(2 * 1024 * 2);
        m->TapOutput(&Capture::Tap, drain.get());
        EXPECT_TRUE(WaitFor([&] { return drain->Full(); }));
        auto capture = std::make_unique<Capture>(CAPACITY);
        m->TapOutput(&Capture::Tap, capture.get());  // in the drain's place, no moment without a tap
        VoiceId loop = m->Start(*clip, {true, false, 1, false});
        ASSERT_NE(loop, 0u);
        EXPECT_TRUE(WaitFor([&] { return capture->Full(); }));
        m->TapOutput(nullptr, nullptr);
        m->Stop(loop);
        const std::vector<int16_t>& out = capture->samples;
        size_t first = 0;
        while (first < CAPACITY && out[first] == 0) first += 2;
        ASSERT_LT(first, CAPACITY / 4) << "the stream sounded late";
        worst = 0;
        for (size_t i = first + 2; i < CAPACITY; i += 2) {
            int step = std::abs(out[i] - out[i - 2]);
            if (step <= worst) continue;
            worst = step;
            where = "frame " + std::to_string((i - first) / 2) + ", " +
                    std::to_string((i - first) / 2 % 8800) + " into its turn: " + std::to_string(out[i - 2]) +
                    " then " + std::to_string(out[i]);
        }
        if (worst < 700) break;
    }
    EXPECT_LT(worst, 700) << where;
    EXPECT_GT(worst, 500) << "the sine itself was heard";
    Audio::Install(nullptr);
}

}  // namespace
