/*
 * Packs radius and height into the x and y of the shape's dimensions, so a default capsule gives
 * (0.5, 2, 0), and registers both as template fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shapes.h"

namespace engine {

Collider::ShapeDesc CapsuleCollider::ShapeSpec() const {
    return {static_cast<uint8_t>(shapes::Kind::CAPSULE), Vec3(radius, height, 0)};
}

}  // namespace engine

using engine::CapsuleCollider;
ENGINE_REGISTER_COMPONENT(CapsuleCollider, r) {
    engine::ColliderFields(r)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
}
