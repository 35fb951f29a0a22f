/*
 * Forwards queries, ray scopes and drawing poses to the current engine's world, looked up anew on
 * each call through Find, which never creates one. Without a world, Raycast and RenderPose return
 * false and leave their outputs untouched. CreateGround works on the scene instead, building an
 * object with a box collider.
 */
#include "engine/physics/Physics.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
             bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit, includeTriggers);
}

int OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>& out,
                  bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) {
        // The caller may reuse this vector, so without clearing it would still hold the previous
        // call's colliders.
        out.clear();
        return 0;
    }
    return w->OverlapSphere(center, radius, layerMask, out, includeTriggers);
}

RayScope::RayScope(const Vec3& mn, const Vec3& mx, int layerMask, bool includeTriggers) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->BeginRayScope(mn, mx, layerMask, includeTriggers);
}

RayScope::~RayScope() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->EndRayScope();
}

GameObject* CreateGround(float halfSize, int layer, Transform* parent) {
    GameObject* go = GameObject::Create("Ground", parent);
    go->layer = layer;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vec3(2.f * halfSize, 1.f, 2.f * halfSize);
    // The box is 1 thick, so a centre at -0.5 spans y from -1 to 0, with the top face level with
    // the pivot.
    box->center = Vec3(0, -0.5f, 0);
    return go;
}

Mat4 RenderMatrix(const Transform& t) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? w->RenderMatrix(t) : t.localToWorldMatrix();
}

bool RenderPose(const Transform& t, Vec3& position, Quat& rotation) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && w->RenderPose(t, position, rotation);
}

}  // namespace engine::Physics
