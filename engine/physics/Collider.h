#pragma once
// Base of the three collider shapes. A collider on an object with a Rigidbody is
// part of that body; without one it is static, and moving its transform by code
// (a tween on a trap, a door) moves it in the world at the next fixed step.
// Colliders attach only to a Rigidbody on their own object, not on a parent.
//
// The object's layer (0..31) decides which queries see the collider; its tag is
// what the other side of a trigger or collision reads. Fields may be changed at
// any time; the change takes effect at the next fixed step.
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace shapes {
struct WorldShape;
}

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};  // offset from the object's pivot, in its local space (scaled with it)
    bool isTrigger = false;
    float friction = 0.6f;  // >= 0; combined with the other side's by product

    // The Rigidbody this collider belongs to, or none when it is static (or not in a world).
    Rigidbody* attachedRigidbody() const;
    // The shape as the world saw it at the last fixed step (none while not in a world).
    const shapes::WorldShape* worldShape() const;

    void OnEnable() override;
    void OnDisable() override;

    // What the shape is, as the world needs it: kind and unscaled dimensions.
    struct ShapeDesc {
        uint8_t kind = 0;  // shapes::Kind
        Vec3 dims{0};      // box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
        bool operator==(const ShapeDesc&) const = default;
    };
    virtual ShapeDesc ShapeSpec() const = 0;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    uint32_t order_ = 0;  // first registration, 1-based; fixes the order of query results and events
};

}  // namespace engine
