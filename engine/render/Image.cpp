/*
 * Keeps pixels that either exist only in memory or can be read again from a file; a non-empty
 * source_ marks the second kind. OpenFile takes just the size, EnsurePixels decodes on first
 * access and DropPixels frees the result. New contents go through Touch, but dropping and
 * re-reading do not, so the version stays the same across them.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

uint64_t Image::NextId() {
    static uint64_t next = 1;
    return next++;
}

void Image::Resize(int w, int h) {
    source_.clear();
    width_ = w > 0 ? w : 0;
    height_ = h > 0 ? h : 0;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    Touch();
}

bool Image::LoadFile(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!p) {
        Log::Warning("image \"" + file.string() + "\" could not be read: " + stbi_failure_reason());
        return false;
    }
    // Sizes pixels_ to w * h * 4 bytes, matching the 4 channels asked of stbi_load. It also clears
    // source_, so source_ has to be set after it.
    Resize(w, h);
    std::memcpy(pixels_.data(), p, pixels_.size());
    stbi_image_free(p);
    source_ = file;
    return true;
}

bool Image::OpenFile(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(file.c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
        Log::Warning("image \"" + file.string() + "\" could not be read: " + stbi_failure_reason());
        return false;
    }
    std::vector<uint8_t>().swap(pixels_);
    width_ = w;
    height_ = h;
    source_ = file;
    Touch();
    return true;
}

void Image::DropPixels() const {
    // Without a file the pixels could not be brought back, so they stay.
    if (source_.empty()) return;
    std::vector<uint8_t>().swap(pixels_);
}

void Image::EnsurePixels() const {
    if (!pixels_.empty() || width_ == 0 || height_ == 0) return;
    // Zeroed before the load, so a failed read or a file whose size has changed leaves a
    // transparent image, and later calls do not try again.
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(source_.c_str(), &w, &h, &n, 4);
    if (p && w == width_ && h == height_) {
        std::memcpy(pixels_.data(), p, pixels_.size());
    } else {
        Log::Warning("image \"" + source_.string() + "\" could not be read again; drawn transparent");
    }
    if (p) stbi_image_free(p);
}

bool Image::SavePNG(const std::filesystem::path& file) const {
    if (width_ == 0 || height_ == 0) return false;
    if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        Log::Error("could not write \"" + file.string() + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
