#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

PcmBuffer Tone(double seconds, int channels, float amplitude = 0.5f) {
    PcmBuffer pcm;
    pcm.channels = channels;
    int64_t frames = static_cast<int64_t>(seconds * pcm.sampleRate);
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(amplitude *
                                  static_cast<float>(std::sin(2 * M_PI * 440.0 * i / pcm.sampleRate)));
    return pcm;
}

float Peak(const PcmBuffer& pcm) {
    float p = 0;
    for (float s : pcm.samples) p = std::max(p, std::fabs(s));
    return p;
}

class AudioClipTest : public enginetest::EngineTest {
protected:
    fs::path root = fs::temp_directory_path() /
                    ("tiptoe_clip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path previousRoot = AssetStore::Root();
    void SetUp() override {
        fs::create_directories(root / "Audio/SFX");
        AssetStore::SetRoot(root);
    }
    void TearDown() override {
        AssetStore::SetRoot(previousRoot);
        fs::remove_all(root);
    }
};

TEST_F(AudioClipTest, WavAndOggLoadByPathWithTheirLengthAndName) {
    ASSERT_TRUE(WriteWav(root / "Audio/SFX/Beep.wav", Tone(0.25, 1)));
    ASSERT_TRUE(WriteOggVorbis(root / "Audio/SFX/Hum.ogg", Tone(1.5, 2), 0.3f));
    AudioClip* beep = AssetStore::Load<AudioClip>("Audio/SFX/Beep");
    AudioClip* hum = AssetStore::Load<AudioClip>("Audio/SFX/Hum");
    ASSERT_TRUE(beep && hum);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_DOUBLE_EQ(beep->length(), 0.25);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(hum->name(), "Hum");
    EXPECT_DOUBLE_EQ(hum->length(), 1.5) << "Ogg length is exact to the sample";
    EXPECT_EQ(hum->channels(), 2);
    EXPECT_EQ(hum->frequency(), 44100);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

TEST_F(AudioClipTest, WrittenFilesReadBackAsTheyWereWritten) {
    PcmBuffer tone = Tone(0.5, 1, 0.8f);
    ASSERT_TRUE(WriteWav(root / "t.wav", tone));
    ASSERT_TRUE(WriteOggVorbis(root / "t.ogg", tone, 0.5f));
    auto wav = ReadSoundFile(root / "t.wav");
    auto ogg = ReadSoundFile(root / "t.ogg");
    ASSERT_TRUE(wav && ogg);
    ASSERT_EQ(wav->samples.size(), tone.samples.size());
    for (size_t i = 0; i < tone.samples.size(); i += 97)
        EXPECT_NEAR(wav->samples[i], tone.samples[i], 2.f / 32767);
    ASSERT_EQ(ogg->frames(), tone.frames());
    EXPECT_NEAR(Peak(*ogg), 0.8f, 0.02f);
    // The same samples give the same bytes (assets are reproducible).
    ASSERT_TRUE(WriteOggVorbis(root / "u.ogg", tone, 0.5f));
    std::ifstream a(root / "t.ogg", std::ios::binary), b(root / "u.ogg", std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
}

TEST_F(AudioClipTest, DamagedFilesGiveNoClipAndOneWarningEach) {
    const std::pair<const char*, std::string> bad[] = {
        {"Audio/SFX/Empty.wav", ""},
        {"Audio/SFX/Text.ogg", "not a sound at all"},
        {"Audio/SFX/Cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"Audio/SFX/CutOgg.ogg", std::string("OggS\x00\x02\x00\x00", 8)},
    };
    for (auto& [path, bytes] : bad) {
        SCOPED_TRACE(path);
        std::ofstream(root / path, std::ios::binary) << bytes;
        log.Clear();
        std::string resource = fs::path(path).replace_extension().string();
        EXPECT_EQ(AssetStore::Load<AudioClip>(resource), nullptr);
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    }
    log.Clear();
    EXPECT_EQ(AssetStore::Load<AudioClip>("Audio/SFX/Nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0) << "a missing clip is the caller's to report";
}

}  // namespace
