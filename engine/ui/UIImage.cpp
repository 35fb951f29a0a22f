#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Image.h"
#include "engine/tween/ColorAccessors.h"

template <>
struct engine::EnumNames<engine::ImageType> {
    static constexpr const char* names[] = {"SIMPLE", "SLICED", "FILLED"};
};
template <>
struct engine::EnumNames<engine::FillMethod> {
    static constexpr const char* names[] = {"HORIZONTAL", "VERTICAL", "RADIAL360"};
};

namespace engine {

namespace {
Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// Fades and animation clips reach the colour through the tween engine's accessor table.
ENGINE_REGISTER_COLOR(
    UIImage, [](UIImage& g) { return g.color(); }, [](UIImage& g, const Color& c) { g.SetColor(c); });

ENGINE_REGISTER_COMPONENT(UIImage, r) {
    RegisterGraphicFields(r);
    r.Property("sprite", &UIImage::SetSprite)
        .Property("imageType", &UIImage::SetType)
        .Property("preserveAspect", &UIImage::SetPreserveAspect)
        .Property("fillCenter", &UIImage::SetFillCenter)
        .Property("fillMethod", &UIImage::SetFillMethod)
        .Property("fillAmount", &UIImage::SetFillAmount)
        .Property("pixelsPerUnitMultiplier", &UIImage::SetPixelsPerUnitMultiplier);
}

void UIImage::SetSprite(Sprite* s) {
    if (s == sprite_) return;
    sprite_ = s;
    SetVerticesDirty();
}
void UIImage::SetType(ImageType t) {
    type_ = t;
    SetVerticesDirty();
}
void UIImage::SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    SetVerticesDirty();
}
void UIImage::SetFillCenter(bool on) {
    fillCenter_ = on;
    SetVerticesDirty();
}
void UIImage::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void UIImage::SetFillAmount(float f) {
    f = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 1.f;
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}
void UIImage::SetPixelsPerUnitMultiplier(float m) {
    ppuMultiplier_ = std::isfinite(m) && m > 0 ? m : 1;
    SetVerticesDirty();
}

const Image* UIImage::mainTexture() const {
    return sprite_ ? sprite_->texture : nullptr;
}

void UIImage::OnPopulateMesh(VertexHelper& vh, const UIRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) {
        WarnOnce("image with a zero-size rect draws nothing");
        return;
    }
    Vec4 uv = sprite_ ? sprite_->uv() : Vec4(0, 0, 1, 1);
    // A sprite of one colour throughout draws as that colour: the same picture, no texture fetch.
    if (sprite_ && sprite_->uniform && sprite_->border == Vec4(0)) {
        Color c = Times(color(), sprite_->uniformColor);
        if (c.a <= 0) return;
        vh.SetTexture(nullptr);
        if (type_ == ImageType::FILLED) return Filled(vh, rect, uv, c);
        return Simple(vh, rect, uv, c);
    }
    switch (type_) {
        case ImageType::SLICED:
            if (sprite_ && sprite_->border != Vec4(0)) return Sliced(vh, rect, uv);
            return Simple(vh, rect, uv, color());
        case ImageType::FILLED:
            return Filled(vh, rect, uv, color());
        case ImageType::SIMPLE:
        default:
            return Simple(vh, rect, uv, color());
    }
}

void UIImage::Simple(VertexHelper& vh, const UIRect& rect, const Vec4& uv, const Color& c) {
    Vec2 mn = rect.min(), mx = rect.max();
    if (preserveAspect_ && sprite_ && sprite_->width > 0 && sprite_->height > 0) {
        float spriteAspect = static_cast<float>(sprite_->width) / sprite_->height;
        float rectAspect = rect.width / rect.height;
        Vec2 c = rect.center();
        if (spriteAspect > rectAspect) {
            float h = rect.width / spriteAspect;
            mn.y = c.y - h * 0.5f;
            mx.y = c.y + h * 0.5f;
        } else {
            float w = rect.height * spriteAspect;
            mn.x = c.x - w * 0.5f;
            mx.x = c.x + w * 0.5f;
        }
    }
    Vec2 uvMin{uv.x, uv.y}, uvMax{uv.z, uv.w};
    // Leave out the sprite's clear margins: the quad shrinks with its uvs, so what is left
    // maps to the same pixels as before.
    if (sprite_ && sprite_->clearInset != Vec4(0) && sprite_->width > 0 && sprite_->height > 0) {
        const Vec4& m = sprite_->clearInset;
        const float w = static_cast<float>(sprite_->width), h = static_cast<float>(sprite_->height);
        const Vec2 size = mx - mn, uvSize = uvMax - uvMin;
        const Vec2 lo{m.x / w, m.y / h}, hi{1 - m.z / w, 1 - m.w / h};
        Vec2 pMin = mn + size * lo, pMax = mn + size * hi;
        uvMax = uvMin + uvSize * hi;
        uvMin = uvMin + uvSize * lo;
        mn = pMin;
        mx = pMax;
    }
    vh.AddRect(mn, mx, uvMin, uvMax, c);
}

void UIImage::Sliced(VertexHelper& vh, const UIRect& rect, const Vec4& uv) {
    const Sprite& s = *sprite_;
    float ppu = s.pixelsPerUnit * ppuMultiplier_;
    // Borders in canvas units (left, bottom, right, top), shrunk together when the rect is too small.
    Vec4 b = s.border / ppu;
    float sx = b.x + b.z > rect.width ? rect.width / (b.x + b.z) : 1.f;
    float sy = b.y + b.w > rect.height ? rect.height / (b.y + b.w) : 1.f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float tw = s.texture ? static_cast<float>(s.texture->width()) : 1.f;
    float th = s.texture ? static_cast<float>(s.texture->height()) : 1.f;
    float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    float us[4] = {uv.x, uv.x + s.border.x / tw, uv.z - s.border.z / tw, uv.z};
    float vs[4] = {uv.y, uv.y + s.border.y / th, uv.w - s.border.w / th, uv.w};
    // With a middle of one colour, the middle and the parts of the four side strips that
    // are that colour too (a cross) are drawn plain; the rest of each side strip, and the
    // corners, stay textured. The cut in a strip sits where the texel map puts it, so
    // both sides of it meet exactly.
    const bool plain = fillCenter_ && s.uniform;
    // Cuts: how far into the left, bottom, right and top strips the plain part reaches,
    // as positions on the rect and as uvs.
    auto cut = [](float a, float b, float t) { return a + (b - a) * t; };
    auto frac = [](float inset, float border) { return border > 0 ? 1.f - inset / border : 0.f; };
    const Vec4& in = s.uniformInset;
    float px[2] = {0, 0}, pu[2] = {0, 0}, py[2] = {0, 0}, pv[2] = {0, 0};
    if (plain) {
        float fl = frac(in.x, s.border.x), fb = frac(in.y, s.border.y);
        float fr = frac(in.z, s.border.z), ft = frac(in.w, s.border.w);
        px[0] = cut(xs[1], xs[0], fl);
        pu[0] = cut(us[1], us[0], fl);
        px[1] = cut(xs[2], xs[3], fr);
        pu[1] = cut(us[2], us[3], fr);
        py[0] = cut(ys[1], ys[0], fb);
        pv[0] = cut(vs[1], vs[0], fb);
        py[1] = cut(ys[2], ys[3], ft);
        pv[1] = cut(vs[2], vs[3], ft);
    }
    auto textured = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        if (x1 <= x0 || y1 <= y0) return;
        vh.AddRect({x0, y0}, {x1, y1}, {u0, v0}, {u1, v1}, color());
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && (!fillCenter_ || plain)) continue;
            float x0 = xs[i], x1 = xs[i + 1], y0 = ys[j], y1 = ys[j + 1];
            float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
            if (plain && j == 1) {  // the left and right strips keep their outer part
                if (i == 0) x1 = px[0], u1 = pu[0];
                if (i == 2) x0 = px[1], u0 = pu[1];
            }
            if (plain && i == 1) {  // the bottom and top strips likewise
                if (j == 0) y1 = py[0], v1 = pv[0];
                if (j == 2) y0 = py[1], v0 = pv[1];
            }
            textured(x0, y0, x1, y1, u0, v0, u1, v1);
        }
    if (!plain) return;
    Color c = Times(color(), s.uniformColor);
    if (c.a <= 0) return;  // a clear middle (a frame) adds nothing to the picture
    vh.SetTexture(nullptr);
    auto quad = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) vh.AddRect({x0, y0}, {x1, y1}, {0, 0}, {0, 0}, c);
    };
    // The cross as three quads that do not overlap (overlap would blend twice).
    quad(xs[1], py[0], xs[2], py[1]);
    quad(px[0], ys[1], xs[1], ys[2]);
    quad(xs[2], ys[1], px[1], ys[2]);
}

void UIImage::Filled(VertexHelper& vh, const UIRect& rect, const Vec4& uv, const Color& c) {
    float f = fillAmount_;
    if (f <= 0) return;
    Vec2 mn = rect.min(), mx = rect.max();
    if (fillMethod_ == FillMethod::HORIZONTAL) {
        vh.AddRect(mn, {mn.x + rect.width * f, mx.y}, {uv.x, uv.y}, {uv.x + (uv.z - uv.x) * f, uv.w}, c);
        return;
    }
    if (fillMethod_ == FillMethod::VERTICAL) {
        vh.AddRect(mn, {mx.x, mn.y + rect.height * f}, {uv.x, uv.y}, {uv.z, uv.y + (uv.w - uv.y) * f}, c);
        return;
    }
    // Radial: a fan from the centre, clockwise from 12 o'clock, clipped to the rect.
    Vec2 mid = rect.center();
    Vec2 half = rect.size() * 0.5f;
    auto point = [&](float turn) {
        float a = turn * 2 * math::PI;
        Vec2 d{std::sin(a), std::cos(a)};
        float k = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));  // out to the square's edge
        return Vec2(d.x * k, d.y * k);                             // -1..1 over the rect
    };
    auto vert = [&](const Vec2& n) {
        Vec2 p = mid + n * half;
        Vec2 t{(n.x + 1) * 0.5f, (n.y + 1) * 0.5f};
        return UIVertex{{p.x, p.y, 0}, c, {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}};
    };
    // The rect's corners (at 1/8, 3/8, 5/8 and 7/8 of a turn) must be vertices of the fan,
    // or the fill would cut them off.
    const int SEGMENTS = 32;
    float turns[SEGMENTS + 1 + 4];
    int n = 0;
    for (int i = 0; i <= SEGMENTS; ++i) turns[n++] = f * i / SEGMENTS;
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < f) turns[n++] = corner;
    std::sort(turns, turns + n);
    int centre = vh.currentVertCount();
    vh.AddVert(vert({0, 0}));
    for (int i = 0; i < n; ++i) {
        vh.AddVert(vert(point(turns[i])));
        if (i > 0) vh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

}  // namespace engine
