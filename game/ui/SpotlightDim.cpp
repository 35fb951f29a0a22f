/*
 * Draws the dim as concentric rings of triangles around the hole, with alpha climbing from zero at
 * the clear edge to the full colour further out. The setters store their value and mark the
 * vertices dirty, so that OnPopulateMesh builds the mesh again from the stored fields and the
 * current colour. No triangle lies inside the first ring, so the hole is simply an area where
 * nothing is drawn.
 */
#include "game/ui/SpotlightDim.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/ColorAccessors.h"

ENGINE_REGISTER_COLOR(
    SpotlightDim, [](SpotlightDim& g) { return g.color(); },
    [](SpotlightDim& g, const engine::Color& c) { g.SetColor(c); });

ENGINE_REGISTER_COMPONENT(SpotlightDim, r) {
    engine::RegisterGraphicFields(r);
    r.Property("center", &SpotlightDim::SetCenter)
        .Property("radius", &SpotlightDim::SetRadius)
        .Property("softness", &SpotlightDim::SetSoftness);
}

void SpotlightDim::SetCenter(const engine::Vec2& c) {
    center = c;
    SetVerticesDirty();
}

void SpotlightDim::SetRadius(float r) {
    // A negative, infinite or NaN radius becomes 0, because it feeds the position of every vertex.
    radius = std::isfinite(r) ? std::max(r, 0.f) : 0.f;
    SetVerticesDirty();
}

void SpotlightDim::SetSoftness(float s) {
    softness = std::isfinite(s) ? std::max(s, 0.f) : 0.f;
    SetVerticesDirty();
}

void SpotlightDim::OnPopulateMesh(engine::VertexHelper& vh, const engine::UIRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const engine::Vec2 c(rect.x + center.x * rect.width, rect.y + center.y * rect.height);
    // Far enough out that the last ring covers every corner of the rect.
    float far = 0;
    for (engine::Vec2 corner : {rect.min(), rect.max(), engine::Vec2(rect.x, rect.y + rect.height),
                                engine::Vec2(rect.x + rect.width, rect.y)})
        far = std::max(far, glm::length(corner - c));
    // Counting radius + softness here keeps the last ring outside the fade even when the hole is
    // larger than the rect.
    far = std::max(far, radius + softness) + 1;

    // Rings from the clear edge outwards; the fade follows a smooth step.
    constexpr int FADE_RINGS = 5;
    float radii[FADE_RINGS + 1];
    float alphas[FADE_RINGS + 1];
    for (int k = 0; k < FADE_RINGS; ++k) {
        float t = static_cast<float>(k) / (FADE_RINGS - 1);
        radii[k] = radius + softness * t;
        // For t = 0, 0.25, 0.5, 0.75 and 1 the alphas are 0, 0.156, 0.5, 0.844 and 1; with radius
        // 300 and softness 160 those rings lie at 300, 340, 380, 420 and 460.
        alphas[k] = t * t * (3 - 2 * t);
    }
    radii[FADE_RINGS] = far;
    alphas[FADE_RINGS] = 1;

    const engine::Color full = color();
    for (int k = 0; k <= FADE_RINGS; ++k) {
        engine::Color ring = full;
        ring.a *= alphas[k];
        for (int i = 0; i < SEGMENTS; ++i) {
            float a = 6.2831853f * i / SEGMENTS;
            vh.AddVert(engine::Vec3(c + radii[k] * engine::Vec2(std::cos(a), std::sin(a)), 0), ring,
                       engine::Vec2(0, 0));
        }
    }
    for (int k = 0; k < FADE_RINGS; ++k) {
        // Vertices were added ring by ring, so ring k starts at index k * SEGMENTS; this counts on
        // vh being empty on entry.
        int inner = k * SEGMENTS, outer = (k + 1) * SEGMENTS;
        for (int i = 0; i < SEGMENTS; ++i) {
            // The last segment wraps to vertex 0 of its ring, which closes the circle.
            int n = (i + 1) % SEGMENTS;
            vh.AddTriangle(inner + i, outer + i, outer + n);
            vh.AddTriangle(outer + n, inner + n, inner + i);
        }
    }
}
