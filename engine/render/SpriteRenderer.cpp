/*
 * Registers the sprite's colour and fields by name with the engine and works out the quad's size
 * in world units from the image, the part of it shown and the pixel density.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/tween/ColorAccessors.h"

namespace engine {

// Fades and animation clips reach the sprite through its colour.
ENGINE_REGISTER_COLOR(
    SpriteRenderer, [](SpriteRenderer& s) { return s.GetColor(); },
    [](SpriteRenderer& s, const Color& c) { s.SetColor(c); });

// The runtime flag warnedMissing is left out of the registered fields.
ENGINE_REGISTER_COMPONENT(SpriteRenderer, r) {
    r.Field("sprite", &SpriteRenderer::sprite);
    r.Field("color", &SpriteRenderer::color);
    r.Field("uvRect", &SpriteRenderer::uvRect);
    r.Field("size", &SpriteRenderer::size);
    r.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    r.Field("pivot", &SpriteRenderer::pivot);
    r.Field("billboard", &SpriteRenderer::billboard);
    r.Field("flipX", &SpriteRenderer::flipX);
    r.Field("flipY", &SpriteRenderer::flipY);
    r.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.Field("material", &SpriteRenderer::material);
}

Vec2 SpriteRenderer::worldSize() const {
    // Both sides must be positive: a size of (2, 0) counts as unset.
    if (size.x > 0 && size.y > 0) return size;
    // This also keeps the division below from a zero density.
    if (!sprite || pixelsPerUnit <= 0) return {1, 1};
    // A 256 pixel wide image with uvRect.z 0.5 at 100 pixels per unit is 1.28 wide.
    return {static_cast<float>(sprite->width()) * uvRect.z / pixelsPerUnit,
            static_cast<float>(sprite->height()) * uvRect.w / pixelsPerUnit};
}

}  // namespace engine
