#pragma once
// The physics of one engine: Bullet behind the Rigidbody and Collider components.
// Installed into the Engine as its PhysicsSystem; the first physics component of
// an engine without one creates and installs it, so game code never has to.
//
// Each fixed step (Engine calls Step after every FixedUpdate):
//   1. drop bodies of objects destroyed since the last step (no events);
//   2. sync from the scene: field changes, transforms written by code (teleports),
//      kinematic bodies and static colliders follow their transforms;
//   3. simulate;
//   4. dynamic bodies write their pose back to their transforms;
//   5. trigger and collision bookkeeping, then the events, all after the
//      simulation: OnTriggerExit, OnTriggerEnter, then OnCollisionEnter, each in
//      the order of the colliders' first entry into the world, to every component
//      of both objects.
// Events need a Rigidbody (kinematic included) on at least one side. A contact
// that ends because one side is deactivated or destroyed ends silently, with no
// exit on either side; an object that appears inside a trigger gets its enter at
// the next step.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/Engine.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
struct PhysicsWorldImpl;

class PhysicsWorld final : public PhysicsSystem {
public:
    static constexpr float DEFAULT_GRAVITY = -9.81f;
    // A body below this height is reported once: it has fallen off the stage.
    static constexpr float FALL_REPORT_HEIGHT = -50.f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the current engine, or none.
    static PhysicsWorld* Find();
    // The world of the current engine, created and installed when there is none.
    // None (with one warning) when the engine runs some other physics system.
    static PhysicsWorld* Acquire();

    void Step(float dt) override;

    // Closest hit along `direction` (any length but zero) within `maxDistance`, on
    // colliders whose object's layer is in `layerMask`. A ray that starts inside a
    // collider does not hit that collider. Triggers are skipped unless asked for.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool includeTriggers = false) const;
    // Colliders on `layerMask` touching the ball, in the order they first entered
    // the world (stable from call to call). `out` is cleared first and reused.
    int OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>& out,
                      bool includeTriggers = false) const;

    // Many rays from one small region, such as a vision cone's fan. Until the end
    // of the scope, a ray whose whole segment lies in the box [mn, mx], asking for
    // layers within `layerMask` (and triggers just when the scope does), tests
    // only the static colliders gathered here once, each behind its bounding box.
    // The answers are the same as without the scope; other rays take the usual
    // path. A scope ends early when the world's static colliders change. One at a
    // time: a second Begin replaces the first.
    void BeginRayScope(const Vec3& mn, const Vec3& mx, int layerMask, bool includeTriggers = false) const;
    void EndRayScope() const;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // Interpolated drawing. The pose to draw `t` with: bodies marked `interpolate`
    // (and everything under them) are drawn between their last two fixed steps at
    // InterpolationAlpha(); anything else is drawn where its transform is.
    Mat4 RenderMatrix(const Transform& t) const;
    // The drawn pose of an interpolated body's own transform; false for any other transform.
    bool RenderPose(const Transform& t, Vec3& position, Quat& rotation) const;
    // How far the current frame is between the last fixed step and the next: the
    // fixed-step accumulator over the step length, 0..1.
    static float InterpolationAlpha();

    int colliderCount() const;
    int bodyCount() const;

    // The Bullet side, for benchmarks and tests that compare against Bullet's own
    // queries (engine/physics/PhysicsWorldImpl.h). Game code has no use for it.
    PhysicsWorldImpl& impl() { return *impl_; }

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
