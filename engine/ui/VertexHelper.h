#pragma once
// The vertex buffer a graphic fills when it is rebuilt. Positions are in the
// graphic's own rect space (canvas units, origin at the pivot, y up); the canvas
// turns them into window pixels. A graphic may draw from more than one texture
// (text with inline sprites): each SetTexture starts a new section.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Image;

struct UIVertex {
    Vec3 position{0, 0, 0};  // z is ignored
    Color color = Color::White();
    Vec2 uv{0, 0};
    // The toolkit's default vertex: at the origin, white, uv (0, 0).
    static UIVertex Default() { return {}; }
};

class VertexHelper {
public:
    struct Section {
        const Image* texture = nullptr;  // nullptr: the graphic's main texture
        bool distanceField = false;
        bool ownTexture = false;  // texture was set explicitly for this section
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(const Vec3& position, const Color& color, const Vec2& uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddTriangle(int a, int b, int c);
    // Four vertices in order (corners around the quad), as two triangles 0-1-2, 2-3-0.
    void AddUIVertexQuad(const UIVertex quad[4]);
    // Axis-aligned quad from `min` to `max` with uvs from `uvMin` to `uvMax`.
    void AddRect(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& color);

    // Geometry added from now on samples `texture` (nullptr: solid colour).
    void SetTexture(const Image* texture, bool distanceField = false);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    std::vector<UIVertex>& vertices() { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Sections in order; the first uses the graphic's main texture unless SetTexture came first.
    const std::vector<Section>& sections() const { return sections_; }

private:
    Section& Current();
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Section> sections_;
};

}  // namespace engine
