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
    switch (type_) {
        case ImageType::SLICED:
            if (sprite_ && sprite_->border != Vec4(0)) return Sliced(vh, rect, uv);
            return Simple(vh, rect, uv);
        case ImageType::FILLED:
            return Filled(vh, rect, uv);
        case ImageType::SIMPLE:
        default:
            return Simple(vh, rect, uv);
    }
}

void UIImage::Simple(VertexHelper& vh, const UIRect& rect, const Vec4& uv) {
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
    vh.AddRect(mn, mx, {uv.x, uv.y}, {uv.z, uv.w}, color());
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
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            vh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                       color());
        }
}

void UIImage::Filled(VertexHelper& vh, const UIRect& rect, const Vec4& uv) {
    float f = fillAmount_;
    if (f <= 0) return;
    Vec2 mn = rect.min(), mx = rect.max();
    if (fillMethod_ == FillMethod::HORIZONTAL) {
        vh.AddRect(mn, {mn.x + rect.width * f, mx.y}, {uv.x, uv.y}, {uv.x + (uv.z - uv.x) * f, uv.w},
                   color());
        return;
    }
    if (fillMethod_ == FillMethod::VERTICAL) {
        vh.AddRect(mn, {mx.x, mn.y + rect.height * f}, {uv.x, uv.y}, {uv.z, uv.y + (uv.w - uv.y) * f},
                   color());
        return;
    }
    // Radial: a fan from the centre, clockwise from 12 o'clock, clipped to the rect.
    Vec2 c = rect.center();
    Vec2 half = rect.size() * 0.5f;
    auto point = [&](float turn) {
        float a = turn * 2 * math::PI;
        Vec2 d{std::sin(a), std::cos(a)};
        float k = 1.f / std::max(std::fabs(d.x), std::fabs(d.y));  // out to the square's edge
        return Vec2(d.x * k, d.y * k);                             // -1..1 over the rect
    };
    auto vert = [&](const Vec2& n) {
        Vec2 p = c + n * half;
        Vec2 t{(n.x + 1) * 0.5f, (n.y + 1) * 0.5f};
        return UIVertex{{p.x, p.y, 0}, color(), {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}};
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
