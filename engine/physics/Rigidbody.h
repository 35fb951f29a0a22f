#pragma once
// A simulated body: the colliders on the same object are its shape. Dynamic
// bodies move under gravity, forces and contacts and write their pose back to the
// transform after each fixed step; kinematic bodies follow their transform (tweens,
// code) and push dynamic bodies out of their way. Writing the transform of a
// dynamic body teleports it (its velocity is kept).
//
// Fields may be changed at any time and take effect at the next fixed step. Bad
// values (mass <= 0, negative drag, non-finite velocities or forces) are refused
// with one warning per object; the body keeps its last good state.
#include "engine/math/Math.h"
#include "engine/object/Component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;           // linear slowing, per second: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    // Draw this body between its last two fixed steps (see RenderPose).
    bool interpolate = false;
    // Rotation axes (world) the simulation may not turn the body about; the player
    // and pushed crates freeze x and z so they never topple. Code may still rotate it.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    Vec3 velocity() const;
    // Game code usually writes the horizontal part and keeps the vertical one:
    // rb->SetVelocity({x, rb->velocity().y, z}).
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& w);
    // A continuous force for the next fixed step: velocity changes by force / mass * dt.
    // Forces add up and are cleared after each step, so apply them every FixedUpdate.
    void AddForce(const Vec3& force);
    bool IsSleeping() const;
    void WakeUp();

    // The pose to draw at `alpha` (0..1) of the way from the previous fixed step
    // to the last one. Without `interpolate`, for kinematic bodies and after a
    // write to the transform since the last step, it is the transform's own pose.
    void RenderPose(float alpha, Vec3& position, Quat& rotation) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    bool Refuse(const char* what);

    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool warned_ = false;
    // Kept while the body is out of a world, handed to it on entry.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 force_{0};
};

}  // namespace engine
