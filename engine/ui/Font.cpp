#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/ui/DistanceField.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
// Outline growth for <b>, in base-size pixels.
constexpr float BOLD_STRENGTH = 2.f;
constexpr int START_ATLAS = 512;
const char* const DEFAULT_FONT = "Fonts/Quicksand-Bold";
const char* const FALLBACK_FONT = "Fonts/DejaVuSans";

// One library for the whole run. It is never freed: fonts cached by the asset
// store may outlive any static that would own it.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("FreeType could not be initialised: no text will be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

const bool registered = (Font::RegisterKind(), true);
}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    std::vector<unsigned char> bytes;  // FreeType reads from here for the face's lifetime
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;

void Font::RegisterKind() {
    AssetStore::RegisterKind<Font>(
        {".ttf", ".otf"},
        [](const std::string& path, const std::filesystem::path& file) -> std::unique_ptr<Asset> {
            auto f = FromFile(file);
            if (f) f->fallbackLoaded_ = path == FALLBACK_FONT;  // the fallback has no fallback of its own
            return f;
        });
}

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("font \"" + file.string() + "\" cannot be read");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), file.filename().string());
}

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> bytes, const std::string& label) {
    FT_Library lib = Library();
    if (!lib || bytes.empty()) {
        Log::Warning("font \"" + label + "\" is empty or FreeType is missing");
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->label_ = label;
    f->face_ = std::make_unique<Face>();
    f->face_->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib, f->face_->bytes.data(), static_cast<FT_Long>(f->face_->bytes.size()), 0,
                           &f->face_->face) != 0) {
        f->face_->face = nullptr;
        Log::Warning("font \"" + label + "\" is not a font FreeType can read");
        return nullptr;
    }
    FT_Face face = f->face_->face;
    if (FT_Set_Pixel_Sizes(face, 0, BASE_SIZE) != 0) {
        Log::Warning("font \"" + label + "\" has no scalable outlines");
        return nullptr;
    }
    f->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.f;
    f->descender_ = static_cast<float>(face->size->metrics.descender) / 64.f;
    f->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.f;
    if (f->lineHeight_ <= 0) f->lineHeight_ = f->ascender_ - f->descender_;
    f->atlas_.Resize(START_ATLAS, START_ATLAS);
    // White everywhere: the renderer tints by the vertex colour and reads coverage from alpha.
    for (int y = 0; y < START_ATLAS; ++y)
        for (int x = 0; x < START_ATLAS; ++x) std::memset(f->atlas_.Pixel(x, y), 255, 3);
    return f;
}

Font* Font::Default() {
    Font* f = AssetStore::Load<Font>(DEFAULT_FONT);
    static bool warned = false;
    if (!f && !warned) {
        warned = true;
        Log::Warning(std::string("default font \"") + DEFAULT_FONT +
                     "\" is missing: texts without a font draw nothing");
    }
    return f;
}

bool Font::HasGlyph(char32_t cp) const {
    return face_ && face_->face && FT_Get_Char_Index(face_->face, cp) != 0;
}

bool Font::Place(int w, int h, int& x, int& y) {
    const int pad = 1;
    if (penX_ + w + pad > atlas_.width()) {
        penX_ = pad;
        penY_ += rowH_ + pad;
        rowH_ = 0;
    }
    if (penY_ + h + pad > atlas_.height() || w + 2 * pad > atlas_.width()) return false;
    x = penX_;
    y = penY_;
    penX_ += w + pad;
    rowH_ = std::max(rowH_, h);
    return true;
}

void Font::Grow() {
    int size = std::min(MAX_ATLAS, atlas_.width() * 2);
    atlas_.Resize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) std::memset(atlas_.Pixel(x, y), 255, 3);
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowH_ = 0;
    ++generation_;
    UI::MarkChanged();
}

Font::RenderResult Font::Render(Face& face, unsigned index, bool bold, Glyph& out) {
    FT_Face f = face.face;
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return RenderResult::FAILED;
    FT_GlyphSlot slot = f->glyph;
    out.advance = static_cast<float>(slot->advance.x) / 64.f;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(BOLD_STRENGTH * 64));
        out.advance += BOLD_STRENGTH;
    }
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0)
        return RenderResult::OK;  // a space
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return RenderResult::FAILED;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return RenderResult::OK;
    DistanceField(bm.buffer, static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.pitch, SPREAD, field_);
    int w = static_cast<int>(bm.width) + 2 * SPREAD, h = static_cast<int>(bm.rows) + 2 * SPREAD;
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) return RenderResult::FULL;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            atlas_.Pixel(x + col, y + row)[3] = field_[static_cast<size_t>(row) * w + col];
    atlas_.Touch();
    out.left = static_cast<float>(slot->bitmap_left - SPREAD);
    out.top = static_cast<float>(slot->bitmap_top + SPREAD);
    out.x = x;
    out.y = y;
    out.w = w;
    out.h = h;
    return RenderResult::OK;
}

Font::Glyph Font::GetGlyph(char32_t cp, bool bold) {
    uint64_t key = (static_cast<uint64_t>(cp) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Face* face = face_.get();
    unsigned index = FT_Get_Char_Index(face->face, cp);
    if (index == 0 && cp > 0x20) {
        if (!fallbackLoaded_) {
            fallbackLoaded_ = true;
            if (Font* fb = AssetStore::Load<Font>(FALLBACK_FONT); fb && fb != this) fallbacks_.push_back(fb);
        }
        for (Font* fb : fallbacks_) {
            if (!fb || !fb->face_) continue;
            if (unsigned i = FT_Get_Char_Index(fb->face_->face, cp)) {
                face = fb->face_.get();
                index = i;
                break;
            }
        }
    }
    Glyph g;
    RenderResult r = Render(*face, index, bold, g);
    for (int tries = 0; r == RenderResult::FULL && tries < 2; ++tries) {
        // A bigger (or, at the largest size, a fresh) atlas; texts ask for their glyphs again.
        Grow();
        g = Glyph{};
        r = Render(*face, index, bold, g);
    }
    if (r != RenderResult::OK) g = Glyph{g.advance};
    glyphs_[key] = g;
    return g;
}

}  // namespace engine
