// The game's generated sounds, as the build wrote them and as the game will decode them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "Sounds.h"
#include "engine/audio/SoundFile.h"

namespace fs = std::filesystem;
using engine::PcmBuffer;

namespace {

const fs::path AUDIO = TIPTOE_AUDIO_DIR;
const double MINUS_1_DBFS = std::pow(10.0, -1.0 / 20.0);  // 0.891

fs::path EffectFile(std::string_view name) {
    return AUDIO / "SFX" / (std::string(name) + ".wav");
}
fs::path MusicFile() {
    return AUDIO / "BGM" / "BGM.ogg";
}

float Peak(const PcmBuffer& pcm) {
    float p = 0;
    for (float s : pcm.samples) p = std::max(p, std::fabs(s));
    return p;
}

double Rms(const PcmBuffer& pcm, int64_t from, int64_t frames) {
    double sum = 0;
    for (int64_t i = from * pcm.channels; i < (from + frames) * pcm.channels; ++i)
        sum += double(pcm.samples[size_t(i)]) * pcm.samples[size_t(i)];
    return std::sqrt(sum / double(frames * pcm.channels));
}

float Sample(const PcmBuffer& pcm, int64_t frame, int channel) {
    return pcm.samples[size_t(frame * pcm.channels + channel)];
}

std::string Bytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GeneratedSounds, EffectsAreShortLoudEnoughAndBelowMinusOneDbfs) {
    // Lengths a player hears as fitting: clicks are instant, the result stingers are brief.
    const std::map<std::string_view, std::pair<double, double>> lengths = {
        {"Accept", {0.03, 0.15}},   {"Buy", {0.3, 1.0}},         {"Coin", {0.2, 0.6}},
        {"Decline", {0.15, 0.5}},   {"Win", {0.8, 2.0}},         {"Lose", {0.8, 2.0}},
        {"SwitchOn", {0.03, 0.15}}, {"SwitchOff", {0.03, 0.15}},
    };
    for (std::string_view name : sfx::EFFECT_NAMES) {
        SCOPED_TRACE(std::string(name));
        auto pcm = engine::ReadSoundFile(EffectFile(name));
        ASSERT_TRUE(pcm);
        auto [shortest, longest] = lengths.at(name);
        EXPECT_GE(pcm->seconds(), shortest);
        EXPECT_LE(pcm->seconds(), longest);
        float peak = Peak(*pcm);
        EXPECT_LE(peak, MINUS_1_DBFS);
        EXPECT_GE(peak, 0.5f) << "quiet enough to miss";
        // Starts and ends at rest: no click as it starts or is cut.
        EXPECT_LT(std::fabs(pcm->samples.front()), 0.01f);
        EXPECT_LT(std::fabs(pcm->samples.back()), 0.01f);
    }
}

TEST(GeneratedSounds, EffectsAreDistinct) {
    std::vector<PcmBuffer> all;
    for (std::string_view name : sfx::EFFECT_NAMES) all.push_back(sfx::MakeEffect(name));
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) {
            SCOPED_TRACE(std::string(sfx::EFFECT_NAMES[a]) + " vs " + std::string(sfx::EFFECT_NAMES[b]));
            if (all[a].samples.size() != all[b].samples.size()) continue;
            // Same length: the difference must be of the order of the sounds themselves.
            PcmBuffer diff = all[a];
            for (size_t i = 0; i < diff.samples.size(); ++i) diff.samples[i] -= all[b].samples[i];
            EXPECT_GT(Rms(diff, 0, diff.frames()), 0.5 * Rms(all[a], 0, all[a].frames()));
        }
    EXPECT_TRUE(sfx::MakeEffect("NoSuchSound").samples.empty());
}

TEST(GeneratedSounds, MusicIsALongSmallOggBelowMinusOneDbfsAsDecoded) {
    auto pcm = engine::ReadSoundFile(MusicFile());
    ASSERT_TRUE(pcm);
    EXPECT_GE(pcm->seconds(), 30.0);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_LE(fs::file_size(MusicFile()), 1u << 20);
    EXPECT_LE(Peak(*pcm), MINUS_1_DBFS) << "decoding must not lift the peaks past -1 dBFS";
    // Cheerful means busy all the way through: no second of near silence.
    for (int64_t s = 0; s + 1 <= int64_t(pcm->seconds()); ++s)
        EXPECT_GT(Rms(*pcm, s * pcm->sampleRate, pcm->sampleRate), 0.03) << "second " << s;
}

// A click is a break in the waveform: the second difference (how far a sample is
// from the straight line through the two before it) jumps. At a seamless loop
// point it is as small as almost everywhere else in the track.
bool SeamIsSmooth(const PcmBuffer& pcm, int channel) {
    const int64_t n = pcm.frames();
    auto at = [&](int64_t f) { return Sample(pcm, ((f % n) + n) % n, channel); };
    auto bend = [&](int64_t i) { return std::fabs(at(i) - 2 * at(i - 1) + at(i - 2)); };
    std::vector<float> bends;
    bends.reserve(size_t(n));
    for (int64_t i = 2; i < n; ++i) bends.push_back(bend(i));
    std::nth_element(bends.begin(), bends.begin() + bends.size() * 99 / 100, bends.end());
    float p99 = bends[bends.size() * 99 / 100];
    return bend(0) <= p99 && bend(1) <= p99;
}

TEST(GeneratedSounds, MusicLoopsWithoutAClick) {
    // As synthesised and as decoded from the file the game plays.
    PcmBuffer made = sfx::MakeMusic();
    auto decoded = engine::ReadSoundFile(MusicFile());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames(), made.frames()) << "the encoded loop keeps its exact length";
    for (const PcmBuffer* pcm : {&made, &*decoded}) {
        SCOPED_TRACE(pcm == &made ? "synthesised" : "decoded");
        for (int c = 0; c < pcm->channels; ++c) EXPECT_TRUE(SeamIsSmooth(*pcm, c)) << "channel " << c;
        // No fade at either end: the last and first tenths of a second are as loud as the track.
        const int64_t n = pcm->frames(), tenth = pcm->sampleRate / 10;
        double whole = Rms(*pcm, 0, n);
        EXPECT_GT(Rms(*pcm, n - tenth, tenth), 0.3 * whole);
        EXPECT_GT(Rms(*pcm, 0, tenth), 0.3 * whole);
    }
    // The check itself hears a click of a twentieth of full scale.
    made.samples[made.samples.size() - 2] += 0.05f;
    EXPECT_FALSE(SeamIsSmooth(made, 0));
}

TEST(GeneratedSounds, TheSameProgramWritesTheSameBytes) {
    fs::path tmp = fs::temp_directory_path() /
                   ("tiptoe_sfxgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(tmp);
    ASSERT_TRUE(engine::WriteWav(tmp / "Coin.wav", sfx::MakeEffect("Coin")));
    ASSERT_TRUE(engine::WriteOggVorbis(tmp / "BGM.ogg", sfx::MakeMusic(), sfx::MUSIC_QUALITY));
    EXPECT_EQ(Bytes(tmp / "Coin.wav"), Bytes(EffectFile("Coin")));
    EXPECT_EQ(Bytes(tmp / "BGM.ogg"), Bytes(MusicFile()));
    fs::remove_all(tmp);
}

// The browser's package carries the effects as Ogg Vorbis: each must be the same
// clip as the WAV (same length, so a clip's timing is the same in both builds),
// still clear of -1 dBFS after lossy coding and close to it, and together a
// fraction of the size (a clip of a few hundredths of a second is mostly the
// coder's 4 KB of headers, so only the whole set shrinks fourfold).
TEST(GeneratedSounds, EffectsAsOggKeepLengthPeakAndRestAtAFractionOfTheSize) {
    fs::path tmp = fs::temp_directory_path() /
                   ("tiptoe_sfxogg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(tmp);
    uintmax_t oggBytes = 0, wavBytes = 0;
    for (std::string_view name : sfx::EFFECT_NAMES) {
        SCOPED_TRACE(std::string(name));
        const fs::path ogg = tmp / (std::string(name) + ".ogg");
        ASSERT_TRUE(engine::WriteOggVorbis(ogg, sfx::MakeEffect(name), sfx::EFFECT_QUALITY));
        auto wav = engine::ReadSoundFile(EffectFile(name));
        auto decoded = engine::ReadSoundFile(ogg);
        ASSERT_TRUE(wav && decoded);
        EXPECT_EQ(decoded->frames(), wav->frames());
        EXPECT_EQ(decoded->sampleRate, wav->sampleRate);
        EXPECT_LE(Peak(*decoded), MINUS_1_DBFS);
        // The coder rings a little into the first and last samples (measured up to
        // 0.025, -32 dBFS, where each clip's own attack follows at once).
        EXPECT_LT(std::fabs(decoded->samples.front()), 0.04f);
        EXPECT_LT(std::fabs(decoded->samples.back()), 0.04f);
        // Close to the original: the coding error well under the sound itself.
        PcmBuffer diff = *wav;
        for (size_t i = 0; i < diff.samples.size(); ++i) diff.samples[i] -= decoded->samples[i];
        EXPECT_LT(Rms(diff, 0, diff.frames()), 0.1 * Rms(*wav, 0, wav->frames()));
        EXPECT_LT(fs::file_size(ogg), fs::file_size(EffectFile(name)));
        oggBytes += fs::file_size(ogg);
        wavBytes += fs::file_size(EffectFile(name));
    }
    EXPECT_LT(oggBytes * 4, wavBytes);
    fs::remove_all(tmp);
}

}  // namespace
