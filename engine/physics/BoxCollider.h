#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box. `size` is the full edge length on each local axis, > 0.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ShapeDesc ShapeSpec() const override;
};

}  // namespace engine
