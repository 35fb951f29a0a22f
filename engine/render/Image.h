#pragma once
// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom). Textures,
// sprite atlases, glyph atlases and screenshots all pass through here; the
// renderer uploads an image once per `version` and keys its GPU copy by `id`.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Image : public Asset {
public:
    Image() : id_(NextId()) {}
    Image(int w, int h) : id_(NextId()) { Resize(w, h); }

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    // Bumped on every change; the renderer re-uploads when it differs.
    uint32_t version() const { return version_; }
    void Touch() { ++version_; }

    void Resize(int w, int h);
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    // PNG (or anything stb_image reads) from disk; false after a warning.
    bool LoadFile(const std::filesystem::path& file);
    bool SavePNG(const std::filesystem::path& file) const;

private:
    static uint64_t NextId();
    int width_ = 0, height_ = 0;
    uint64_t id_;
    uint32_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
