#pragma once
// Scene queries and helpers on the current engine's physics world, for game code.
// With no world yet (no physics component ever enabled) queries find nothing.
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

namespace Physics {

inline constexpr int ALL_LAYERS = -1;
inline constexpr int LayerMask(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

// See PhysicsWorld::Raycast: closest hit, layer mask, triggers skipped unless asked.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
             bool includeTriggers = false);
// See PhysicsWorld::OverlapSphere: results in the order colliders first entered the world.
int OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>& out,
                  bool includeTriggers = false);

// See PhysicsWorld::BeginRayScope: rays inside the box [mn, mx] test only the
// static colliders gathered once, for as long as this object lives.
class RayScope {
public:
    RayScope(const Vec3& mn, const Vec3& mx, int layerMask, bool includeTriggers = false);
    ~RayScope();
    RayScope(const RayScope&) = delete;
    RayScope& operator=(const RayScope&) = delete;
};

// A static ground whose top face is the plane y = 0, `halfSize` units each way
// from the origin, on `layer`, tagged "Ground". Stages stand on it.
GameObject* CreateGround(float halfSize = 500.f, int layer = 0, Transform* parent = nullptr);

// Interpolated drawing (see PhysicsWorld::RenderMatrix); plain transforms without a world.
Mat4 RenderMatrix(const Transform& t);
bool RenderPose(const Transform& t, Vec3& position, Quat& rotation);

}  // namespace Physics
}  // namespace engine
