#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ball of `radius` (> 0), scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeDesc ShapeSpec() const override;
};

}  // namespace engine
