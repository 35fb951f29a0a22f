#pragma once
// Base of every kind of loaded asset (template, material, sprite, texture, font,
// audio clip, ...). Assets are owned by the AssetStore and cached by path.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Resource path it was loaded from ("Audio/SFX/Accept"), empty for made-up assets.
    const std::string& path() const { return path_; }

private:
    friend class AssetStore;
    std::string path_;
};

}  // namespace engine
