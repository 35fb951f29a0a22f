// sfxgen [--ogg-effects] OUTPUT_DIR: writes the game's sound effects
// (OUTPUT_DIR/SFX/<name>.wav) and music (OUTPUT_DIR/BGM/BGM.ogg), and prints each
// one's length and peak. --ogg-effects writes the effects as Ogg Vorbis
// (SFX/<name>.ogg) for the browser's package, where every byte is downloaded; the
// clip loader finds either by the clip's name.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "Sounds.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

double PeakDb(const engine::PcmBuffer& pcm) {
    float peak = 0;
    for (float s : pcm.samples) peak = std::fmax(peak, std::fabs(s));
    return peak > 0 ? 20 * std::log10(peak) : -INFINITY;
}

bool Write(const fs::path& file, const engine::PcmBuffer& pcm, bool ogg, float quality) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot make %s: %s\n", file.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    bool ok = ogg ? engine::WriteOggVorbis(file, pcm, quality) : engine::WriteWav(file, pcm);
    if (!ok) return false;
    std::printf("sfxgen: %-24s %6.3f s  peak %5.2f dBFS  %7ju bytes\n", file.filename().c_str(),
                pcm.seconds(), PeakDb(pcm), static_cast<uintmax_t>(fs::file_size(file, ec)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool oggEffects = argc == 3 && std::string_view(argv[1]) == "--ogg-effects";
    if (argc != 2 && !oggEffects) {
        std::fprintf(stderr, "usage: sfxgen [--ogg-effects] OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[argc - 1];
    const char* effectExt = oggEffects ? ".ogg" : ".wav";
    bool ok = true;
    for (std::string_view name : sfx::EFFECT_NAMES)
        ok = Write(out / "SFX" / (std::string(name) + effectExt), sfx::MakeEffect(name), oggEffects,
                   sfx::EFFECT_QUALITY) &&
             ok;
    ok = Write(out / "BGM" / (std::string(sfx::MUSIC_NAME) + ".ogg"), sfx::MakeMusic(), true,
               sfx::MUSIC_QUALITY) &&
         ok;
    return ok ? 0 : 1;
}
