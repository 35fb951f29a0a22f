#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule upright along the object's local y axis: `height` is the full length
// from cap to cap (> 0; a height below 2 * radius behaves as a ball), `radius` > 0.
// The radius scales with the larger of the x and z scale, the height with y.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    ShapeDesc ShapeSpec() const override;
};

}  // namespace engine
