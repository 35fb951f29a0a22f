/*
 * Describes the box to the physics world as a kind plus its full edge lengths, and registers its
 * template fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shapes.h"

namespace engine {

Collider::ShapeDesc BoxCollider::ShapeSpec() const {
    return {static_cast<uint8_t>(shapes::Kind::BOX), size};
}

}  // namespace engine

using engine::BoxCollider;
ENGINE_REGISTER_COMPONENT(BoxCollider, r) {
    engine::ColliderFields(r).Field("size", &BoxCollider::size);
}
