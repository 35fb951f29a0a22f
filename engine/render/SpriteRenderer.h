#pragma once
// A picture on a quad in the world (icons over guards, pick-up glows). Drawn in
// the transparent pass, unlit, tinted by `color`; faded through its colour.
//
// Size in world units: `size` when set, else the sprite's pixels / pixelsPerUnit.
// With `billboard` the quad turns to face the camera; otherwise it lies in the
// object's x-y plane, facing the object's -z.
#include "engine/math/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

class Image;
class Material;

class SpriteRenderer : public ListedComponent<SpriteRenderer> {
public:
    static constexpr const char* TYPE_NAME = "SpriteRenderer";

    Image* sprite = nullptr;  // none: a magenta square, with one warning
    Color color = Color::White();
    Vec4 uvRect{0, 0, 1, 1};  // part of the image: u, v (top left), width, height
    Vec2 size{0, 0};
    float pixelsPerUnit = 100.f;
    Vec2 pivot{0.5f, 0.5f};  // 0,0 top left of the picture; 1,1 bottom right
    bool billboard = false;
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    // Optional: blending and emission of a material (its colour multiplies `color`).
    // None: alpha-blended, unlit.
    Material* material = nullptr;

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // World size of the quad before the transform's scale.
    Vec2 worldSize() const;

    bool warnedMissing = false;
};

}  // namespace engine
