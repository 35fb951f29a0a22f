#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
    sections_.clear();
}

VertexHelper::Section& VertexHelper::Current() {
    if (sections_.empty()) sections_.push_back({});
    return sections_.back();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(static_cast<uint32_t>(a));
    indices_.push_back(static_cast<uint32_t>(b));
    indices_.push_back(static_cast<uint32_t>(c));
    Current().indexCount += 3;
}

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
    int base = currentVertCount();
    for (int i = 0; i < 4; ++i) vertices_.push_back(quad[i]);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

void VertexHelper::AddRect(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax,
                           const Color& color) {
    UIVertex q[4] = {
        {{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
        {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
        {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
        {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}},
    };
    AddUIVertexQuad(q);
}

void VertexHelper::SetTexture(const Image* texture, bool distanceField) {
    if (!sections_.empty()) {
        Section& s = sections_.back();
        if (s.ownTexture && s.texture == texture && s.distanceField == distanceField) return;
        if (s.indexCount == 0) {
            s = {texture, distanceField, true, s.firstIndex, 0};
            return;
        }
    }
    sections_.push_back({texture, distanceField, true, static_cast<uint32_t>(indices_.size()), 0});
}

}  // namespace engine
