/*
 * Enabling registers a collider with the physics world and disabling removes it; the lookups reach
 * its record through world_ and slot_, returning null while either is unset.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Acquire()) w->impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (world_ && slot_ >= 0) world_->impl().RemoveCollider(slot_);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_ || slot_ < 0) return nullptr;
    const PhysicsWorldImpl& m = world_->impl();
    int b = m.colliders[static_cast<size_t>(slot_)].body;
    return b >= 0 ? m.bodies[static_cast<size_t>(b)].rb : nullptr;
}

const shapes::WorldShape* Collider::worldShape() const {
    if (!world_ || slot_ < 0) return nullptr;
    const ColliderRec& r = world_->impl().colliders[static_cast<size_t>(slot_)];
    // Points into the colliders vector, so it must not be kept while colliders are being added.
    return r.live ? &r.world : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
