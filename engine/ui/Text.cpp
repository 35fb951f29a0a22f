/*
 * Turns a string into quads for the canvas mesh in three steps: Parse expands the markup into
 * characters, Arrange gives them positions and lines, and OnPopulateMesh aligns the lines in the
 * rect and emits the quads. Setters only store a value and mark the vertices dirty; those that
 * affect the parse also clear parsed_, so a new size or alignment reuses the parsed characters.
 * Arrange overwrites placed_ and lineWidths_ at every call, so they describe the latest layout
 * only. Glyph lookups can rebuild the font atlas, which the font generation reveals.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Image.h"
#include "engine/tween/ColorAccessors.h"

template <>
struct engine::EnumNames<engine::TextAnchor> {
    static constexpr const char* names[] = {"UPPER_LEFT",  "UPPER_CENTER",  "UPPER_RIGHT",
                                            "MIDDLE_LEFT", "MIDDLE_CENTER", "MIDDLE_RIGHT",
                                            "LOWER_LEFT",  "LOWER_CENTER",  "LOWER_RIGHT"};
};

namespace engine {

// Fades and animation clips reach the colour through the tween engine's accessor table.
ENGINE_REGISTER_COLOR(
    Text, [](Text& g) { return g.color(); }, [](Text& g, const Color& c) { g.SetColor(c); });

ENGINE_REGISTER_COMPONENT(Text, r) {
    RegisterGraphicFields(r);
    r.Property("text", &Text::SetTextString)
        .Property("font", &Text::SetFont)
        .Property("fontSize", &Text::SetFontSize)
        .Property("alignment", &Text::SetAlignment)
        .Property("wordWrap", &Text::SetWordWrap)
        .Property("richText", &Text::SetRichText)
        .Property("bold", &Text::SetBold)
        .Property("lineSpacing", &Text::SetLineSpacing)
        .Property("autoSize", &Text::SetAutoSize)
        .Property("fontSizeMin", &Text::SetFontSizeMin)
        .Property("spriteSheet", &Text::SetSpriteSheet);
}

namespace {
// Inline sprites: the gap after one, and how far below the baseline its bottom sits, in ems.
constexpr float SPRITE_GAP = 0.08f;
constexpr float SPRITE_DROP = 0.12f;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void Text::SetText(std::string_view t) {
    // Setting the same text again costs no rebuild.
    if (t == text_) return;
    text_.assign(t);
    parsed_ = false;
    SetVerticesDirty();
}
void Text::SetFont(Font* f) {
    font_ = f;
    SetVerticesDirty();
}
void Text::SetFontSize(float s) {
    // NaN and infinity become 36, negative sizes 0.
    fontSize_ = std::max(0.f, Finite(s, 36));
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}
void Text::SetWordWrap(bool on) {
    wordWrap_ = on;
    SetVerticesDirty();
}
void Text::SetRichText(bool on) {
    richText_ = on;
    parsed_ = false;
    SetVerticesDirty();
}
void Text::SetBold(bool on) {
    bold_ = on;
    parsed_ = false;
    SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    lineSpacing_ = Finite(s, 1);
    SetVerticesDirty();
}
void Text::SetAutoSize(bool on) {
    autoSize_ = on;
    SetVerticesDirty();
}
void Text::SetFontSizeMin(float s) {
    fontSizeMin_ = std::max(1.f, Finite(s, 12));
    SetVerticesDirty();
}
void Text::SetSpriteSheet(SpriteSheet* s) {
    spriteSheet_ = s;
    // Sprite names become sheet indices during the parse, so another sheet needs a new one.
    parsed_ = false;
    SetVerticesDirty();
}

Font* Text::ResolvedFont() const {
    return font_ ? font_ : Font::Default();
}

const Image* Text::mainTexture() const {
    // The font of the last rebuild: asked per draw, it must not look anything up.
    Font* f = drawnFont_ ? drawnFont_ : ResolvedFont();
    return f ? &f->atlas() : nullptr;
}

bool Text::IsStale() const {
    // True once the font generation has moved on since OnPopulateMesh last recorded it; the uvs
    // made then may no longer match the atlas.
    return builtGeneration_ != Font::generation();
}

void Text::Parse() {
    if (parsed_) return;
    parsed_ = true;
    std::string_view t = text_;
    if (t.size() > MAX_CHARACTERS) {
        WarnOnce("text of " + std::to_string(t.size()) + " bytes cut to " + std::to_string(MAX_CHARACTERS));
        t = t.substr(0, MAX_CHARACTERS);
    }
    // The default sheet is looked up here only when the text may hold a sprite tag. Without a
    // sheet, each sprite name maps to -1.
    SpriteSheet* sheet = spriteSheet_
                             ? spriteSheet_
                             : (richText_ && t.find("<sprite") != t.npos ? SpriteSheet::Default() : nullptr);
    // The colour is applied when the quads are made, so a fade does not parse again.
    ParseRichText(t, richText_, Color::White(), bold_, chars_,
                  [sheet](std::string_view name) { return sheet ? sheet->IndexOf(name) : -1; });
}

float Text::Advance(Font& font, const RichChar& c, float size) const {
    if (c.sprite >= 0) {
        const SpriteSheet* sheet = spriteSheet_ ? spriteSheet_ : SpriteSheet::Default();
        const SpriteSheet::Entry* e = sheet ? sheet->Get(c.sprite) : nullptr;
        float h = size * (e ? e->scale : 1.f);
        float aspect = e && e->sprite && e->sprite->height > 0
                           ? static_cast<float>(e->sprite->width) / static_cast<float>(e->sprite->height)
                           : 1.f;
        // At size 50 and scale 1 a square sprite advances 50 + 50 * 0.08 = 54; OnPopulateMesh
        // takes the gap off again to get the drawn width.
        return h * aspect + size * SPRITE_GAP;
    }
    return font.GetGlyph(c.codePoint, c.bold).advance * (size / Font::BASE_SIZE);
}

// Lays out chars_ at one font size and returns the widest line and the total height. Each x is
// measured from the start of its line, so alignment can be added afterwards.
Vec2 Text::Arrange(Font& font, float size, float width, bool wrap) {
    placed_.clear();
    lineWidths_.clear();
    int line = 0;
    size_t lineStart = 0;  // index in placed_ of the first character of the current line
    long lastSpace = -1;   // index in placed_ of the last space on the current line
    float x = 0;
    auto lineWidth = [&](size_t from, size_t to) {
        // Trailing spaces do not count for alignment.
        float w = 0;
        for (size_t k = from; k < to; ++k) {
            const RichChar& c = chars_[static_cast<size_t>(placed_[k].ch)];
            if (c.sprite < 0 && c.codePoint == ' ') continue;
            w = std::max(w, placed_[k].x + placed_[k].advance);
        }
        return w;
    };
    auto endLine = [&](size_t next) {
        lineWidths_.push_back(lineWidth(lineStart, next));
        ++line;
        lineStart = next;
        lastSpace = -1;
    };
    for (size_t i = 0; i < chars_.size(); ++i) {
        const RichChar& c = chars_[i];
        // A newline is not placed, so placed_ can be shorter than chars_; ch holds the link back.
        if (c.sprite < 0 && c.codePoint == '\n') {
            endLine(placed_.size());
            x = 0;
            continue;
        }
        float adv = Advance(font, c, size);
        bool space = c.sprite < 0 && c.codePoint == ' ';
        // A space may hang over the edge, and a line must hold something before it can break, so a
        // character wider than the rect is still placed instead of leaving an empty line before
        // it.
        if (wrap && !space && x + adv > width && placed_.size() > lineStart) {
            // With advances of 30 and a width of 130, the d of "ab cd" would end at 150: c moves
            // from x 90 to 0 on the next line and d follows at 30.
            if (lastSpace >= static_cast<long>(lineStart)) {
                // Break after the last space: the word begun since moves down.
                size_t first = static_cast<size_t>(lastSpace) + 1;
                // If the overflowing character itself starts the word, nothing after the space is
                // placed yet and x is where the word begins.
                float shift = first < placed_.size() ? placed_[first].x : x;
                endLine(first);
                for (size_t k = first; k < placed_.size(); ++k) {
                    placed_[k].x -= shift;
                    placed_[k].line = line;
                }
                x -= shift;
            } else {
                // One word longer than the line: break it here.
                endLine(placed_.size());
                x = 0;
            }
        }
        placed_.push_back({static_cast<int>(i), x, adv, line});
        if (space) lastSpace = static_cast<long>(placed_.size()) - 1;
        x += adv;
    }
    // The last line is closed here even when empty, so lineWidths_ has at least one entry and a
    // text ending in a newline counts one more line.
    lineWidths_.push_back(lineWidth(lineStart, placed_.size()));
    float scale = size / Font::BASE_SIZE;
    float lh = font.lineHeight() * scale * lineSpacing_;
    // Only the lines after the first add line height: 40 from ascender to descender and a line
    // height of 44 make 40 + 2 * 44 = 128 for three lines.
    float height =
        (font.ascender() - font.descender()) * scale + lh * static_cast<float>(lineWidths_.size() - 1);
    float widest = lineWidths_.empty() ? 0.f : *std::max_element(lineWidths_.begin(), lineWidths_.end());
    return {widest, height};
}

// Measures at the full font size without wrapping, so auto size plays no part and the width of 0
// is not used. It overwrites the stored layout, which OnPopulateMesh makes afresh before drawing
// from it.
Vec2 Text::PreferredSize() {
    Font* font = ResolvedFont();
    if (!font) return {0, 0};
    Parse();
    return Arrange(*font, fontSize_, 0, false);
}

void Text::OnPopulateMesh(VertexHelper& vh, const UIRect& rect) {
    quads_.clear();
    lineCount_ = 0;
    // Recorded before any glyph is fetched, so an atlas rebuild during this pass leaves the text
    // stale.
    builtGeneration_ = Font::generation();
    if (text_.empty()) return;
    Font* font = ResolvedFont();
    drawnFont_ = font;
    if (!font) {
        WarnOnce("text has no font and the default font is missing; it draws nothing");
        return;
    }
    Parse();
    bool wrap = wordWrap_;
    if (wrap && rect.width <= 0) {
        WarnOnce("text with a zero-width rect is drawn without wrapping");
        wrap = false;
    }
    float size = fontSize_;
    Vec2 block = Arrange(*font, size, rect.width, wrap);
    // With wrapping only the height decides, as the lines are already broken to the width.
    if (autoSize_ && (block.y > rect.height || (!wrap && block.x > rect.width))) {
        // Largest size that fits, in steps of a whole unit.
        float lo = std::min(fontSizeMin_, fontSize_), hi = fontSize_;
        while (hi - lo > 1) {
            float mid = std::floor((lo + hi) / 2);
            Vec2 b = Arrange(*font, mid, rect.width, wrap);
            if (b.y > rect.height || (!wrap && b.x > rect.width))
                hi = mid;
            else
                lo = mid;
        }
        // The minimum size is accepted without a test, so a text too big even for that is drawn at
        // it and overflows.
        size = lo;
        // The last trial may have been a rejected size, so the layout is made again for the chosen
        // one.
        block = Arrange(*font, size, rect.width, wrap);
    }
    usedSize_ = size;
    lineCount_ = static_cast<int>(lineWidths_.size());

    const float scale = size / Font::BASE_SIZE;
    const float asc = font->ascender() * scale;
    const float lh = font->lineHeight() * scale * lineSpacing_;
    // Alignments count row by row: value 5 gives h 2 (right) and v 1 (middle).
    int h = static_cast<int>(alignment_) % 3, v = static_cast<int>(alignment_) / 3;
    // Here y grows upward. In a rect from 0 to 100 with a block 40 high, the top lands at 100, 70
    // or 40.
    float top = v == 0   ? rect.y + rect.height
                : v == 1 ? rect.y + (rect.height + block.y) * 0.5f
                         : rect.y + block.y;
    float firstBaseline = top - asc;
    const Image& atlas = font->atlas();
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    const Color base = color();
    const SpriteSheet* sheet = spriteSheet_ ? spriteSheet_ : SpriteSheet::Default();

    for (const Placed& p : placed_) {
        const RichChar& c = chars_[static_cast<size_t>(p.ch)];
        float lw = lineWidths_[static_cast<size_t>(p.line)];
        // Each line is aligned by its own width: a line of 80 in a rect 200 wide starts 0, 60 or
        // 120 from the left.
        float left = h == 0 ? rect.x : h == 1 ? rect.x + (rect.width - lw) * 0.5f : rect.x + rect.width - lw;
        float penX = left + p.x;
        float baseline = firstBaseline - lh * static_cast<float>(p.line);
        Quad q;
        q.codePoint = c.codePoint;
        if (c.sprite >= 0) {
            const SpriteSheet::Entry* e = sheet ? sheet->Get(c.sprite) : nullptr;
            if (!e || !e->sprite)
                WarnOnce("text asks for sprite " + std::to_string(c.sprite) + ", which its sheet lacks");
            const Sprite* s = e && e->sprite ? e->sprite : Sprite::Placeholder();
            float qh = size * (e ? e->scale : 1.f);
            float qw = p.advance - size * SPRITE_GAP;
            float bottom = baseline - size * SPRITE_DROP + size * (e ? e->yOffset : 0.f);
            Vec4 uv = s->uv();
            // Sprites keep their own colours; only the alpha of the text reaches them, so they
            // fade with it.
            q = {{penX, bottom},
                 {penX + qw, bottom + qh},
                 {uv.x, uv.y},
                 {uv.z, uv.w},
                 {1, 1, 1, base.a},
                 c.sprite,
                 0};
            q.sprite = c.sprite;
            quads_.push_back(q);
            continue;
        }
        Font::Glyph g = font->GetGlyph(c.codePoint, c.bold);
        // A glyph without pixels needs no quad; its advance already counted in Arrange.
        if (g.w == 0 || g.h == 0) continue;
        float x0 = penX + g.left * scale, y1 = baseline + g.top * scale;
        float x1 = x0 + g.w * scale, y0 = y1 - g.h * scale;
        Color col{c.color.r * base.r, c.color.g * base.g, c.color.b * base.b, c.color.a * base.a};
        q = {
            {x0, y0}, {x1, y1},   {g.x / aw, 1.f - (g.y + g.h) / ah}, {(g.x + g.w) / aw, 1.f - g.y / ah}, col,
            -1,       c.codePoint};
        quads_.push_back(q);
    }
    // A glyph rendered above may have rebuilt the atlas; the canvas lays this text out again then.
    if (builtGeneration_ != Font::generation()) return;

    // Glyphs go first, before SetTexture below switches the mesh to sprite textures.
    for (const Quad& q : quads_)
        if (q.sprite < 0) vh.AddRect(q.min, q.max, q.uvMin, q.uvMax, q.color);
    // Sprites after the glyphs, one section per texture.
    for (const Quad& q : quads_) {
        if (q.sprite < 0) continue;
        const SpriteSheet::Entry* e = sheet ? sheet->Get(q.sprite) : nullptr;
        const Sprite* s = e && e->sprite ? e->sprite : Sprite::Placeholder();
        vh.SetTexture(s->texture, false);
        vh.AddRect(q.min, q.max, q.uvMin, q.uvMax, q.color);
    }
}

}  // namespace engine
