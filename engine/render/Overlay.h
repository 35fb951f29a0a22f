#pragma once
// The contract between the UI toolkit and the renderer: after the 3D passes the
// renderer draws one overlay list, in order, in window pixels (origin top left).
// The UI fills it only when something changed; the renderer re-uploads it then.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Image;

struct OverlayVertex {
    Vec2 position;   // window pixels, origin top left, y down
    Vec2 uv;         // 0..1 over `texture`
    uint32_t color;  // RGBA8, premultiplied alpha NOT applied (straight alpha)
};

struct OverlayBatch {
    const Image* texture = nullptr;  // nullptr: plain white (solid colour)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor rectangle in window pixels; width < 0 means no clipping.
    float clipX = 0, clipY = 0, clipW = -1, clipH = -1;
    // Texture holds a signed distance field in alpha (crisp text at any scale).
    bool distanceField = false;
};

struct OverlayList {
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayBatch> batches;
    uint64_t version = 0;  // bumped by the producer whenever the contents change
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

inline uint32_t PackColor(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.f + 0.5f); };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace engine
