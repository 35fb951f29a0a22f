#pragma once
// Sound files on disk: 16-bit PCM WAV and Ogg Vorbis, read and written as
// floating-point samples. Reading goes through SDL's file layer, so it works for
// assets inside an application package too. Used by the clip loader (length of a
// clip without decoding it), the sound synthesis tool and tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct PcmBuffer {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

struct SoundFileInfo {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

// Format and length from the file's header (Ogg: the stream's last granule).
// nullopt, after a warning naming the file, when it is neither format or is damaged.
std::optional<SoundFileInfo> ProbeSoundFile(const std::filesystem::path& file);
// The whole file decoded; nullopt after a warning.
std::optional<PcmBuffer> ReadSoundFile(const std::filesystem::path& file);

// Samples are clamped to -1..1 and rounded to 16 bits. False after a warning.
bool WriteWav(const std::filesystem::path& file, const PcmBuffer& pcm);
// Variable bit rate at `quality` (-0.1..1). The stream serial number is fixed, so
// the same samples always give the same bytes. False after a warning.
bool WriteOggVorbis(const std::filesystem::path& file, const PcmBuffer& pcm, float quality,
                    int serialNumber = 0x7469);

}  // namespace engine
