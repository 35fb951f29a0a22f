#pragma once
// A soft round shadow under a character or piece: a dark disc lying flat at the
// object's position plus `offset` (world units), drawn after the opaque pass.
// Put the object's pivot at its feet (characters) or set offset.y to reach the
// ground (a box whose pivot is its centre: -half its height, plus a little).
#include "engine/math/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

class BlobShadow : public ListedComponent<BlobShadow> {
public:
    static constexpr const char* TYPE_NAME = "BlobShadow";

    float radius = 0.5f;
    float opacity = 0.45f;
    Vec3 offset{0, 0.02f, 0};
    // Scales the disc with the object's x-z scale.
    bool scaleWithObject = true;
};

}  // namespace engine
