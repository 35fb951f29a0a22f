#pragma once
// A tiny anti-aliased painter for the atlas: shapes are signed distance functions
// in pixels (negative inside), painted with coverage 0.5 - distance, so every edge
// gets one pixel of smooth falloff at any size.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace atlas {

using glm::vec2;
using glm::vec4;

struct Raster {
    int w = 0, h = 0;
    std::vector<vec4> px;  // premultiplied RGBA, rows top to bottom

    Raster(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, vec4(0)) {}

    // Paints `color` (straight alpha) over the area where sdf(p) < 0, p in pixels, y down.
    template <class Sdf>
    void Fill(Sdf sdf, vec4 color) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = sdf(vec2(x + 0.5f, y + 0.5f));
                float cov = std::clamp(0.5f - d, 0.f, 1.f);
                if (cov <= 0) continue;
                float a = color.a * cov;
                vec4& dst = px[static_cast<size_t>(y) * w + x];
                dst = vec4(glm::vec3(color) * a, a) + dst * (1 - a);
            }
    }
};

// Signed distances. Angles are degrees, clockwise from +x (image y runs down).
inline float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
inline float Box(vec2 p, vec2 c, vec2 half, float radius = 0) {
    vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
// A box from corner `a` to corner `b`.
inline float Rect(vec2 p, vec2 a, vec2 b, float radius = 0) {
    return Box(p, (a + b) * 0.5f, glm::abs(b - a) * 0.5f, radius);
}
inline float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * t) - r;
}
inline float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A stroke of `thickness` along a circle of radius r from angle a0 to a1, with round ends.
inline float Arc(vec2 p, vec2 c, float r, float a0, float a1, float thickness) {
    const float k = 3.14159265f / 180.f;
    vec2 d = p - c;
    float ang = std::atan2(d.y, d.x) / k;
    auto inRange = [&](float a) {
        while (a < a0) a += 360;
        return a <= a1;
    };
    if (inRange(ang)) return std::fabs(glm::length(d) - r) - thickness * 0.5f;
    vec2 e0 = c + r * vec2(std::cos(a0 * k), std::sin(a0 * k));
    vec2 e1 = c + r * vec2(std::cos(a1 * k), std::sin(a1 * k));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
}
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// Points of a star, `points` tips, outer and inner radius, first tip straight up.
inline std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points = 5) {
    std::vector<vec2> v;
    const float k = 3.14159265f / 180.f;
    for (int i = 0; i < points * 2; ++i) {
        float a = (-90.f + 180.f / points * i) * k;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

}  // namespace atlas
