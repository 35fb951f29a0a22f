/*
 * Evaluates colour gradients and curves by interpolating between keys, and turns a particle's age
 * into a texture-sheet frame and that frame's rectangle.
 */
#include "engine/render/ParticleTypes.h"

#include <cmath>

namespace engine {

namespace {
// Linear interpolation over keys sorted by time; `get` reads (time, value).
template <class Key, class Value, class Get>
Value Interpolate(const std::vector<Key>& keys, float t, Get get) {
    // Needs at least one key, so callers check for empty lists first. Outside the keys the end
    // values hold; between (0, 2) and (1, 4), t = 0.25 gives 2.5.
    auto [t0, v0] = get(keys.front());
    if (t <= t0) return v0;
    for (size_t i = 1; i < keys.size(); ++i) {
        auto [t1, v1] = get(keys[i]);
        if (t <= t1) {
            float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
            return v0 + (v1 - v0) * f;
        }
        t0 = t1;
        v0 = v1;
    }
    return v0;
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    // Colour and alpha have separate keys; a missing set leaves 1, which changes nothing when
    // multiplied.
    Vec3 rgb(1.f);
    float a = 1.f;
    if (!colorKeys.empty())
        rgb = Interpolate<ColorKey, Vec3>(colorKeys, t, [](const ColorKey& k) {
            return std::pair{k.time, Vec3(k.color.r, k.color.g, k.color.b)};
        });
    if (!alphaKeys.empty())
        a = Interpolate<AlphaKey, float>(alphaKeys, t, [](const AlphaKey& k) {
            return std::pair{k.time, k.alpha};
        });
    return {rgb.x, rgb.y, rgb.z, a};
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1.f;
    return Interpolate<Vec2, float>(keys, t, [](const Vec2& k) { return std::pair{k.x, k.y}; });
}

int TextureSheetAnimation::FrameIndex(float normalizedAge, int row) const {
    int frames = frameCount();
    int across = tilesX > 0 ? tilesX : 1;
    float progress = normalizedAge * cycleCount;
    // An age of exactly 1 with one cycle wraps to the first frame.
    progress -= std::floor(progress);  // fraction in [0, 1)
    int frame = 0;
    if (mode == SheetMode::WHOLE_SHEET)
        frame = static_cast<int>(std::floor(progress * static_cast<float>(frames)));
    else
        frame = static_cast<int>(std::floor(progress * static_cast<float>(across))) + row * across;
    // Wraps rows outside the sheet; the line below lifts negative remainders back into range.
    frame %= frames;
    return frame < 0 ? frame + frames : frame;
}

Vec4 TextureSheetAnimation::FrameRect(int frame) const {
    int across = tilesX > 0 ? tilesX : 1;
    int down = tilesY > 0 ? tilesY : 1;
    float w = 1.f / static_cast<float>(across), h = 1.f / static_cast<float>(down);
    // In a 4 by 2 sheet, frame 6 is column 2, row 1: (0.5, 0.5, 0.75, 1).
    float u = static_cast<float>(frame % across) * w;
    float v = static_cast<float>(frame / across) * h;
    return {u, v, u + w, v + h};
}

}  // namespace engine
