#include "engine/audio/SoundFile.h"

#include <SDL.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

void Warn(const std::filesystem::path& file, const std::string& why) {
    Log::Warning("sound file \"" + file.string() + "\": " + why);
}

enum class Format { UNKNOWN, WAV, OGG };

Format Sniff(SDL_RWops* rw) {
    char magic[4] = {};
    size_t n = SDL_RWread(rw, magic, 1, 4);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (n != 4) return Format::UNKNOWN;
    if (std::memcmp(magic, "RIFF", 4) == 0) return Format::WAV;
    if (std::memcmp(magic, "OggS", 4) == 0) return Format::OGG;
    return Format::UNKNOWN;
}

// vorbisfile reads through SDL's file layer.
size_t OggRead(void* ptr, size_t size, size_t n, void* rw) {
    return SDL_RWread(static_cast<SDL_RWops*>(rw), ptr, size, n);
}
int OggSeek(void* rw, ogg_int64_t offset, int whence) {
    int w = whence == SEEK_SET ? RW_SEEK_SET : whence == SEEK_CUR ? RW_SEEK_CUR : RW_SEEK_END;
    return SDL_RWseek(static_cast<SDL_RWops*>(rw), offset, w) < 0 ? -1 : 0;
}
long OggTell(void* rw) {
    return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(rw)));
}
const ov_callbacks OGG_CALLBACKS = {OggRead, OggSeek, nullptr, OggTell};

// An open Ogg Vorbis stream; closes itself (and the file it reads).
struct OggFile {
    OggVorbis_File vf{};
    SDL_RWops* rw = nullptr;
    bool open = false;
    ~OggFile() {
        if (open) ov_clear(&vf);
        if (rw) SDL_RWclose(rw);
    }
};

bool OpenOgg(OggFile& f, SDL_RWops* rw, const std::filesystem::path& file) {
    f.rw = rw;
    if (ov_open_callbacks(rw, &f.vf, nullptr, 0, OGG_CALLBACKS) != 0)
        return Warn(file, "not Ogg Vorbis"), false;
    f.open = true;
    if (!ov_seekable(&f.vf)) return Warn(file, "Ogg stream cannot be measured"), false;
    vorbis_info* vi = ov_info(&f.vf, -1);
    if (!vi || vi->channels <= 0 || vi->rate <= 0) return Warn(file, "bad Ogg Vorbis header"), false;
    return true;
}

// WAV through SDL's reader (PCM, float and ADPCM), converted to 32-bit float.
std::optional<PcmBuffer> ReadWav(SDL_RWops* rw, const std::filesystem::path& file) {
    SDL_AudioSpec wavSpec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavSpec, &buf, &len)) return Warn(file, SDL_GetError()), std::nullopt;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, static_cast<int>(wavSpec.freq),
                          AUDIO_F32SYS, wavSpec.channels, static_cast<int>(wavSpec.freq)) < 0) {
        SDL_FreeWAV(buf);
        return Warn(file, SDL_GetError()), std::nullopt;
    }
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) != 0) return Warn(file, SDL_GetError()), std::nullopt;
    PcmBuffer pcm;
    pcm.sampleRate = wavSpec.freq;
    pcm.channels = wavSpec.channels;
    pcm.samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(float));
    return pcm;
}

std::optional<PcmBuffer> ReadOgg(SDL_RWops* rw, const std::filesystem::path& file) {
    OggFile f;
    if (!OpenOgg(f, rw, file)) return std::nullopt;
    vorbis_info* vi = ov_info(&f.vf, -1);
    PcmBuffer pcm;
    pcm.sampleRate = static_cast<int>(vi->rate);
    pcm.channels = vi->channels;
    ogg_int64_t total = ov_pcm_total(&f.vf, -1);
    if (total > 0) pcm.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(pcm.channels));
    int section = 0;
    for (;;) {
        float** channels = nullptr;
        long n = ov_read_float(&f.vf, &channels, 4096, &section);
        if (n == 0) break;
        if (n < 0) return Warn(file, "damaged Ogg Vorbis data"), std::nullopt;
        int streamChannels = ov_info(&f.vf, section)->channels;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(channels[std::min(c, streamChannels - 1)][i]);
    }
    return pcm;
}

template <class T>
void Put(std::string& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
}

bool WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return Warn(file, "could not be written"), false;
    return true;
}

}  // namespace

std::optional<SoundFileInfo> ProbeSoundFile(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return Warn(file, SDL_GetError()), std::nullopt;
    switch (Sniff(rw)) {
        case Format::WAV: {
            auto pcm = ReadWav(rw, file);
            if (!pcm) return std::nullopt;
            return SoundFileInfo{pcm->sampleRate, pcm->channels, pcm->frames()};
        }
        case Format::OGG: {
            OggFile f;
            if (!OpenOgg(f, rw, file)) return std::nullopt;
            vorbis_info* vi = ov_info(&f.vf, -1);
            ogg_int64_t total = ov_pcm_total(&f.vf, -1);
            if (total < 0) return Warn(file, "Ogg stream cannot be measured"), std::nullopt;
            return SoundFileInfo{static_cast<int>(vi->rate), vi->channels, total};
        }
        case Format::UNKNOWN:
            break;
    }
    SDL_RWclose(rw);
    Warn(file, "neither WAV nor Ogg Vorbis");
    return std::nullopt;
}

std::optional<PcmBuffer> ReadSoundFile(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return Warn(file, SDL_GetError()), std::nullopt;
    switch (Sniff(rw)) {
        case Format::WAV:
            return ReadWav(rw, file);
        case Format::OGG:
            return ReadOgg(rw, file);
        case Format::UNKNOWN:
            break;
    }
    SDL_RWclose(rw);
    Warn(file, "neither WAV nor Ogg Vorbis");
    return std::nullopt;
}

bool WriteWav(const std::filesystem::path& file, const PcmBuffer& pcm) {
    if (pcm.channels <= 0 || pcm.sampleRate <= 0) return Warn(file, "no channels or sample rate"), false;
    uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put<uint32_t>(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 1);  // integer PCM
    Put<uint16_t>(out, static_cast<uint16_t>(pcm.channels));
    Put<uint32_t>(out, static_cast<uint32_t>(pcm.sampleRate));
    Put<uint32_t>(out, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
    Put<uint16_t>(out, static_cast<uint16_t>(pcm.channels * 2));
    Put<uint16_t>(out, 16);
    out += "data";
    Put<uint32_t>(out, dataBytes);
    for (float s : pcm.samples) {
        long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        Put<uint16_t>(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return WriteAll(file, out);
}

bool WriteOggVorbis(const std::filesystem::path& file, const PcmBuffer& pcm, float quality,
                    int serialNumber) {
    if (pcm.channels <= 0 || pcm.sampleRate <= 0) return Warn(file, "no channels or sample rate"), false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return Warn(file, "the encoder refused the format"), false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serialNumber);

    std::string out;
    auto writePage = [&](const ogg_page& og) {
        out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);

    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) writePage(og);
            }
        }
    };
    constexpr int64_t CHUNK = 1024;
    const int64_t frames = pcm.frames();
    for (int64_t at = 0; at < frames; at += CHUNK) {
        int n = static_cast<int>(std::min(CHUNK, frames - at));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                buf[c][i] = pcm.samples[static_cast<size_t>((at + i) * pcm.channels + c)];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) writePage(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return WriteAll(file, out);
}

}  // namespace engine
