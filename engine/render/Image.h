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
    // Writing access: the pixels are from then on this image's own, not the file's.
    uint8_t* data() {
        EnsurePixels();
        source_.clear();
        return pixels_.data();
    }
    const uint8_t* data() const {
        EnsurePixels();
        return pixels_.data();
    }
    uint8_t* Pixel(int x, int y) { return data() + (static_cast<size_t>(y) * width_ + x) * 4; }
    const uint8_t* Pixel(int x, int y) const { return data() + (static_cast<size_t>(y) * width_ + x) * 4; }

    // PNG (or anything stb_image reads) from disk; false after a warning.
    bool LoadFile(const std::filesystem::path& file);
    // The same file, but only its size is read now: the pixels are decoded when
    // first asked for (the renderer's upload), so a headless run never decodes
    // them. False after a warning when the file is not an image it can read.
    bool OpenFile(const std::filesystem::path& file);
    bool SavePNG(const std::filesystem::path& file) const;

    // An image read from a file may let its pixels go once the renderer holds its
    // own copy (a sprite atlas is megabytes); they are read from the file again
    // when next asked for. Images made or changed in memory keep theirs.
    void DropPixels() const;
    bool pixelsInMemory() const { return !pixels_.empty() || width_ == 0 || height_ == 0; }

private:
    static uint64_t NextId();
    void EnsurePixels() const;
    int width_ = 0, height_ = 0;
    uint64_t id_;
    uint32_t version_ = 1;
    mutable std::vector<uint8_t> pixels_;
    std::filesystem::path source_;  // set while the pixels are the file's
};

}  // namespace engine
