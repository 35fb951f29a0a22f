#pragma once
// A font face (TrueType or OpenType, through FreeType) and its glyph atlas.
// Glyphs are rendered on demand as signed distance fields at one base size, so
// text stays crisp at every scale from one atlas: alpha 0.5 is the outline, more
// is inside; the renderer draws batches flagged as distance fields with a
// smooth step around 0.5. Code points the face lacks come from the fallback font
// (DejaVu Sans, "Fonts/DejaVuSans") and, failing that, the face's empty-box glyph.
//
// Loaded by resource path ("Fonts/Quicksand-Bold" for Fonts/Quicksand-Bold.ttf).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Image.h"

namespace engine {

class Font : public Asset {
public:
    // Pixels per em at which glyphs are rendered, and the distance field's reach in pixels.
    static constexpr int BASE_SIZE = 48;
    static constexpr int SPREAD = 6;
    static constexpr int MAX_ATLAS = 4096;

    struct Glyph {
        float advance = 0;               // base-size pixels
        float left = 0, top = 0;         // bitmap offset from the pen (top is up from the baseline)
        int x = 0, y = 0, w = 0, h = 0;  // atlas pixels (empty for spaces)
    };

    ~Font() override;
    static std::unique_ptr<Font> FromFile(const std::filesystem::path& file);
    static std::unique_ptr<Font> FromMemory(std::vector<unsigned char> bytes, const std::string& label);

    // The glyph for a code point (rendered now if new). Never fails: see above.
    Glyph GetGlyph(char32_t codePoint, bool bold);
    // Base-size metrics: ascender (up, positive), descender (down, negative), line height.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    const Image& atlas() const { return atlas_; }
    // Bumped (for every font) whenever an atlas was rebuilt and old uvs went stale.
    static uint64_t generation() { return generation_; }
    // Fonts tried for code points this face lacks; DejaVu Sans is added on first need.
    void AddFallback(Font* f) { fallbacks_.push_back(f); }
    bool HasGlyph(char32_t codePoint) const;
    const std::string& label() const { return label_; }

    // The game's default font ("Fonts/Quicksand-Bold"), or nullptr after one warning.
    static Font* Default();
    static void RegisterKind();

private:
    Font() = default;
    struct Face;
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    enum class RenderResult { OK, FAILED, FULL };
    RenderResult Render(Face& face, unsigned glyphIndex, bool bold, Glyph& out);

    std::unique_ptr<Face> face_;
    std::vector<Font*> fallbacks_;
    bool fallbackLoaded_ = false;
    std::string label_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> field_;  // scratch
    Image atlas_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    static inline uint64_t generation_ = 1;
};

}  // namespace engine
