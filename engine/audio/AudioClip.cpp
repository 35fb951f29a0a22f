/*
 * Makes sound clips from a bare name and length or from a sound file's header, and registers the
 * loader that AssetStore uses for .ogg and .wav files.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundFile.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Make(std::string name, double seconds) {
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::move(name);
    // A negative or NaN length fails the comparison and becomes 0.
    clip->length_ = seconds > 0 ? seconds : 0;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromFile(std::string name, const std::filesystem::path& file) {
    auto info = ProbeSoundFile(file);
    if (!info) return nullptr;
    auto clip = Make(std::move(name), info->seconds());
    clip->file_ = file;
    clip->frequency_ = info->sampleRate;
    clip->channels_ = info->channels;
    // Comes last, so the back end sees the clip with its file and format filled in.
    Audio::backend().Prepare(*clip);
    return clip;
}

namespace {

std::unique_ptr<Asset> LoadClip(const std::string& resourcePath, const std::filesystem::path& file) {
    auto slash = resourcePath.find_last_of('/');
    std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    return AudioClip::FromFile(std::move(name), file);
}

// Runs during static initialization; the variable exists only to trigger the call.
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterKind<AudioClip>({".ogg", ".wav"}, &LoadClip);
    return true;
}();

}  // namespace

}  // namespace engine
