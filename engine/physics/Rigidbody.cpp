/*
 * Carries velocity, spin and force between game code and the Bullet body that a component finds
 * through its world and slot. Setters turn away non-finite input first, then store the value in
 * the component and pass it to Bullet if a non-kinematic body is there. Getters prefer Bullet's
 * live value and fall back on the stored one. Drawing blends the last two step poses, and the end
 * of the file registers the tunable fields by name.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
// Null means no world, no slot, or a slot whose body is currently out of the Bullet world, so
// callers need a path for it.
btRigidBody* BodyOf(PhysicsWorld* w, int slot) {
    if (!w || slot < 0) return nullptr;
    BodyRec& b = w->impl().bodies[static_cast<size_t>(slot)];
    return b.inWorld ? b.body.get() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Acquire()) w->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_ && slot_ >= 0) world_->impl().RemoveBody(slot_);
}

// Velocity, spin and force share warned_, so a refused velocity also silences a later refused
// force on the same object.
bool Rigidbody::Refuse(const char* what) {
    if (!warned_) Log::Warning("physics: " + gameObject().Path() + ": " + what + " refused");
    warned_ = true;
    return false;
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(world_, slot_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!math::IsFinite(v)) {
        Refuse("velocity that is not a number");
        return;
    }
    // For a kinematic body in the world the value stops here, and velocity() goes on reporting
    // Bullet's.
    velocity_ = v;
    if (btRigidBody* b = BodyOf(world_, slot_); b && !b->isKinematicObject()) {
        b->setLinearVelocity(ToBt(v));
        // Zero does not wake the body, so code that stops it every step still lets it sleep.
        if (v != Vec3(0)) b->activate();
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(world_, slot_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!math::IsFinite(w)) {
        Refuse("angular velocity that is not a number");
        return;
    }
    angularVelocity_ = w;
    if (btRigidBody* b = BodyOf(world_, slot_); b && !b->isKinematicObject()) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vec3(0)) b->activate();
    }
}

void Rigidbody::AddForce(const Vec3& force) {
    if (!math::IsFinite(force)) {
        Refuse("force that is not a number");
        return;
    }
    btRigidBody* b = BodyOf(world_, slot_);
    if (!b) {
        // Without a Bullet body the forces add up here instead of being lost.
        force_ += force;
    } else if (!b->isKinematicObject()) {
        b->applyCentralForce(ToBt(force));
        if (force != Vec3(0)) b->activate();
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(world_, slot_);
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(world_, slot_)) b->activate(true);
}

void Rigidbody::RenderPose(float alpha, Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    position = t.position();
    rotation = t.rotation();
    if (!world_ || slot_ < 0) return;
    const BodyRec& b = world_->impl().bodies[static_cast<size_t>(slot_)];
    if (!b.applied.interpolate || b.applied.isKinematic) return;
    alpha = std::clamp(alpha, 0.f, 1.f);
    // A half of the pose written by code since the step is drawn as written.
    Vec3 dp = position - b.curPos;
    // The limit is a squared distance: within 0.00001 units the transform counts as unwritten.
    // With prevPos.x 2, curPos.x 4 and alpha 0.25, x is drawn at 2.5.
    if (glm::dot(dp, dp) <= 1e-10f) position = glm::mix(b.prevPos, b.curPos, alpha);
    // Quaternions q and -q are the same rotation, hence the absolute value.
    if (std::fabs(glm::dot(rotation, b.curRot)) >= 1.f - 1e-7f)
        rotation = math::Slerp(b.prevRot, b.curRot, alpha);
}

}  // namespace engine

using engine::Rigidbody;
ENGINE_REGISTER_COMPONENT(Rigidbody, r) {
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("interpolate", &Rigidbody::interpolate)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}
