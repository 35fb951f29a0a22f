#pragma once
// A sound as an asset: WAV or Ogg Vorbis under the asset root
// (AssetStore::Load<AudioClip>("Audio/SFX/Accept")). Loading reads the header
// only; the installed audio back end then readies the sound for playing (the
// mixer decodes it at once, so a first play never stalls; the recording back end
// needs only the length).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// What a back end keeps with a clip (decoded samples, a device handle).
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

class AudioClip : public Asset {
public:
    // A clip that exists only in name and length (tests, the recording back end).
    static std::unique_ptr<AudioClip> Make(std::string name, double seconds);
    // Reads the header of `file`; nullptr after a warning when it is no sound file.
    static std::unique_ptr<AudioClip> FromFile(std::string name, const std::filesystem::path& file);

    // The last part of the resource path ("Accept"): what traces and logs call it.
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    double length() const { return length_; }  // seconds
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // The installed back end's data for this clip; it owns and replaces it.
    AudioClipData* backendData() const { return backendData_.get(); }
    void SetBackendData(std::unique_ptr<AudioClipData> data) { backendData_ = std::move(data); }

private:
    std::string name_;
    std::filesystem::path file_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    std::unique_ptr<AudioClipData> backendData_;
};

}  // namespace engine
