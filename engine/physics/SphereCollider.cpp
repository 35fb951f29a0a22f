/*
 * Describes a ball to the collider code as the sphere kind with its radius in x, and registers
 * that radius for editing by name.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shapes.h"

namespace engine {

Collider::ShapeDesc SphereCollider::ShapeSpec() const {
    return {static_cast<uint8_t>(shapes::Kind::SPHERE), Vec3(radius, 0, 0)};
}

}  // namespace engine

using engine::SphereCollider;
ENGINE_REGISTER_COMPONENT(SphereCollider, r) {
    engine::ColliderFields(r).Field("radius", &SphereCollider::radius);
}
