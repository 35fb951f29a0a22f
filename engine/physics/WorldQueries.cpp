// Ray casts and sphere overlaps: Bullet's broadphase trees walked by hand, with
// our exact shapes at the leaves. Bullet's own convex ray test costs several
// microseconds a ray; guards' vision cones cast thousands of rays a second.
#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

int GroupsFor(bool includeTriggers) {
    int all = GROUP_STATIC | GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_KINEMATIC | GROUP_BODY_TRIGGER;
    return includeTriggers ? all : all & ~GROUP_TRIGGERS;
}

// Where the ray enters the box, or a negative number when it misses it within maxT.
// `inv` has no infinities (see Raycast), so no 0 * inf can turn up here.
inline float SlabEntry(const btDbvtVolume& v, const Vec3& o, const Vec3& inv, float maxT) {
    const btVector3& mn = v.Mins();
    const btVector3& mx = v.Maxs();
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        float a = (mn[i] - o[i]) * inv[i];
        float b = (mx[i] - o[i]) * inv[i];
        if (a > b) std::swap(a, b);
        t0 = a > t0 ? a : t0;
        t1 = b < t1 ? b : t1;
    }
    return t0 <= t1 ? t0 : -1.f;
}

inline float SafeInverse(float d) {
    constexpr float TINY = 1e-20f;
    return 1.f / (std::fabs(d) < TINY ? (d < 0 ? -TINY : TINY) : d);
}

bool BoxesTouch(const btDbvtVolume& v, const Vec3& mn, const Vec3& mx) {
    const btVector3& a = v.Mins();
    const btVector3& b = v.Maxs();
    return a.x() <= mx.x && b.x() >= mn.x && a.y() <= mx.y && b.y() >= mn.y && a.z() <= mx.z && b.z() >= mn.z;
}

template <class F>
void ForEachQueryPart(const PhysicsWorldImpl& m, const btDbvtNode* leaf, int groups, int layerMask, F&& f) {
    auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (!(proxy->m_collisionFilterGroup & groups)) return;  // wrong kind, or a body with no solid shape
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!(o->getUserIndex3() & layerMask)) return;
    int slot = o->getUserIndex();
    if (slot >= 0) {
        f(slot);
        return;
    }
    for (int s : m.bodies[static_cast<size_t>(o->getUserIndex2())].solids) f(s);
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool includeTriggers) const {
    impl_->FlushPending();
    const PhysicsWorldImpl& m = *impl_;
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || !(maxDistance >= 0) || layerMask == 0)
        return false;
    float len = glm::length(direction);
    if (!(len > 0)) return false;
    Vec3 d = direction / len;
    float best = std::min(maxDistance, 1e30f);
    Vec3 inv(SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z));
    int groups = GroupsFor(includeTriggers);
    int bestSlot = -1;
    shapes::RayHit bestHit;

    auto& stack = m.nodeStack;
    for (const btDbvt& tree : m.broadphase->m_sets) {
        if (!tree.m_root) continue;
        float e = SlabEntry(tree.m_root->volume, origin, inv, best);
        if (e < 0) continue;
        stack.clear();
        stack.push_back({tree.m_root, e});
        while (!stack.empty()) {
            PhysicsWorldImpl::NodeEntry top = stack.back();
            stack.pop_back();
            if (top.entry > best) continue;  // a nearer hit was found since it was pushed
            const btDbvtNode* n = top.node;
            if (n->isleaf()) {
                ForEachQueryPart(m, n, groups, layerMask, [&](int s) {
                    shapes::RayHit h;
                    if (shapes::Raycast(m.colliders[static_cast<size_t>(s)].world, origin, d, best, h) &&
                        (h.distance < best || bestSlot < 0 ||
                         (h.distance == best && m.OrderOf(s) < m.OrderOf(bestSlot)))) {
                        best = h.distance;
                        bestHit = h;
                        bestSlot = s;
                    }
                });
                continue;
            }
            // Nearer child on top, so the closest hit shrinks the search early.
            float e0 = SlabEntry(n->childs[0]->volume, origin, inv, best);
            float e1 = SlabEntry(n->childs[1]->volume, origin, inv, best);
            if (e0 >= 0 && e1 >= 0) {
                if (e0 < e1) {
                    stack.push_back({n->childs[1], e1});
                    stack.push_back({n->childs[0], e0});
                } else {
                    stack.push_back({n->childs[0], e0});
                    stack.push_back({n->childs[1], e1});
                }
            } else if (e0 >= 0) {
                stack.push_back({n->childs[0], e0});
            } else if (e1 >= 0) {
                stack.push_back({n->childs[1], e1});
            }
        }
    }
    if (bestSlot < 0) return false;
    hit.distance = bestHit.distance;
    hit.normal = bestHit.normal;
    hit.point = origin + d * bestHit.distance;
    hit.collider = m.colliders[static_cast<size_t>(bestSlot)].collider;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>& out,
                                bool includeTriggers) const {
    impl_->FlushPending();
    const PhysicsWorldImpl& m = *impl_;
    out.clear();
    if (!math::IsFinite(center) || !(radius >= 0) || !std::isfinite(radius) || layerMask == 0) return 0;
    shapes::WorldShape ball;
    ball.kind = shapes::Kind::SPHERE;
    ball.center = center;
    ball.radius = radius;
    Vec3 mn = center - Vec3(radius), mx = center + Vec3(radius);
    int groups = GroupsFor(includeTriggers);
    auto& stack = m.nodeStack;
    for (const btDbvt& tree : m.broadphase->m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back({tree.m_root, 0});
        while (!stack.empty()) {
            const btDbvtNode* n = stack.back().node;
            stack.pop_back();
            if (!BoxesTouch(n->volume, mn, mx)) continue;
            if (n->isleaf()) {
                ForEachQueryPart(m, n, groups, layerMask, [&](int s) {
                    const ColliderRec& r = m.colliders[static_cast<size_t>(s)];
                    if (shapes::Overlap(ball, r.world)) out.push_back(r.collider);
                });
                continue;
            }
            stack.push_back({n->childs[0], 0});
            stack.push_back({n->childs[1], 0});
        }
    }
    // The trees reshape as things move; the order of first entry does not.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return PhysicsWorldImpl::OrderOf(a) < PhysicsWorldImpl::OrderOf(b);
    });
    return static_cast<int>(out.size());
}

}  // namespace engine
