// Ray casts and sphere overlaps with our exact shapes at the leaves: the static
// colliders from our own tree, pruned by layer at its nodes; the bodies' parts
// from a list grouped by layer, each behind its bounding box. Bullet's own trees
// hold both and are no help in telling them apart. Bullet's own convex ray test costs several microseconds a
// ray; guards' vision cones cast thousands of rays a second.
#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Where the ray enters the box, or a negative number when it misses it within maxT.
// `inv` has no infinities (see Raycast), so no 0 * inf can turn up here.
template <class V>
inline float SlabEntry(const V& mn, const V& mx, const Vec3& o, const Vec3& inv, float maxT) {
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

template <class V>
bool BoxesTouch(const V& a, const V& b, const Vec3& mn, const Vec3& mx) {
    return a[0] <= mx.x && b[0] >= mn.x && a[1] <= mx.y && b[1] >= mn.y && a[2] <= mx.z && b[2] >= mn.z;
}

// Children whose box the ray meets (entry >= 0), the nearer on top, so the closest
// hit shrinks the search early.
template <class Stack, class N>
void PushNearFirst(Stack& stack, N c0, float e0, N c1, float e1) {
    if (e0 >= 0 && e1 >= 0) {
        if (e0 < e1) {
            stack.push_back({c1, e1});
            stack.push_back({c0, e0});
        } else {
            stack.push_back({c0, e0});
            stack.push_back({c1, e1});
        }
    } else if (e0 >= 0) {
        stack.push_back({c0, e0});
    } else if (e1 >= 0) {
        stack.push_back({c1, e1});
    }
}

// The static tree's items on the wanted layers whose boxes touch [mn, mx], by index.
template <class F>
void ForEachStaticInBox(const PhysicsWorldImpl& m, const Vec3& mn, const Vec3& mx, uint32_t mask,
                        bool includeTriggers, F&& f) {
    const StaticTree& st = m.staticTree;
    auto wanted = [&](const StaticTree::Node& n) {
        return ((n.solids | (includeTriggers ? n.triggers : 0u)) & mask) != 0 &&
               BoxesTouch(n.mn, n.mx, mn, mx);
    };
    auto& stack = m.treeStack;
    stack.clear();
    if (!st.nodes.empty()) stack.push_back({0, 0});
    while (!stack.empty()) {
        int index = stack.back().node;
        stack.pop_back();
        const StaticTree::Node& n = st.nodes[static_cast<size_t>(index)];
        if (!wanted(n)) continue;
        if (n.right < 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const StaticTree::Item& it = st.items[static_cast<size_t>(i)];
                if ((it.layerBit & mask) && (!it.trigger || includeTriggers) &&
                    BoxesTouch(it.mn, it.mx, mn, mx))
                    f(i, it);
            }
            continue;
        }
        stack.push_back({n.right, 0});
        stack.push_back({index + 1, 0});
    }
}

// The bodies' parts on the wanted layers, triggers only when asked for.
template <class F>
void ForEachBodyPart(const PhysicsWorldImpl& m, uint32_t mask, bool includeTriggers, F&& f) {
    uint32_t layers = mask & m.bodyLayers;
    while (layers) {
        int l = __builtin_ctz(layers);
        layers &= layers - 1;
        for (int i = m.bodyPartStart[l]; i < m.bodyPartStart[l + 1]; ++i) {
            const PhysicsWorldImpl::BodyPart& p = m.bodyParts[static_cast<size_t>(i)];
            if (!p.trigger || includeTriggers) f(p);
        }
    }
}

}  // namespace

void PhysicsWorldImpl::PrepareQueries() {
    FlushPending();
    if (staticDirty) RebuildStaticTree();
    if (bodyPartsDirty) RebuildBodyParts();
}

void PhysicsWorldImpl::RebuildBodyParts() {
    bodyPartsDirty = false;
    bodyParts.clear();
    auto add = [&](int s, int layerBit, bool trigger) {
        if (layerBit == 0) return;  // a layer no mask can ask for
        const ColliderRec& r = colliders[static_cast<size_t>(s)];
        BodyPart p;
        StaticTree::Bounds(r.world, p.mn, p.mx);
        p.slot = s;
        p.order = r.collider->order_;
        p.trigger = trigger;
        bodyParts.push_back(p);
        layerOf.push_back(__builtin_ctz(static_cast<uint32_t>(layerBit)));
    };
    layerOf.clear();
    for (const BodyRec& b : bodies) {
        if (!b.rb || !b.body) continue;
        if (b.inWorld && b.body->getBroadphaseHandle())
            for (int s : b.solids) add(s, b.body->getUserIndex3(), false);
        for (int s : b.triggers) {
            const ColliderRec& r = colliders[static_cast<size_t>(s)];
            if (r.object && r.object->getBroadphaseHandle()) add(s, r.object->getUserIndex3(), true);
        }
    }
    // Group by layer, keeping the gathering order within each (a counting sort).
    int counts[33] = {};
    for (int l : layerOf) ++counts[l + 1];
    for (int l = 0; l < 32; ++l) counts[l + 1] += counts[l];
    for (int l = 0; l <= 32; ++l) bodyPartStart[l] = counts[l];
    sortedParts.resize(bodyParts.size());
    for (size_t i = 0; i < bodyParts.size(); ++i)
        sortedParts[static_cast<size_t>(counts[layerOf[i]]++)] = bodyParts[i];
    bodyParts.swap(sortedParts);
}

void PhysicsWorldImpl::RebuildStaticTree() {
    staticDirty = false;
    rayScope.active = false;  // its items are gone
    staticTree.Clear();
    for (size_t s = 0; s < colliders.size(); ++s) {
        const ColliderRec& r = colliders[s];
        if (!r.collider || !r.live || r.body >= 0 || !r.object || !r.object->getBroadphaseHandle()) continue;
        StaticTree::Item it;
        it.world = r.world;
        it.slot = static_cast<int>(s);
        it.order = r.collider->order_;
        it.layerBit = static_cast<uint32_t>(r.object->getUserIndex3());
        it.trigger = r.trigger;
        staticTree.built.push_back(it);
    }
    staticTree.Build();
}

void PhysicsWorld::BeginRayScope(const Vec3& mn, const Vec3& mx, int layerMask, bool includeTriggers) const {
    impl_->PrepareQueries();
    PhysicsWorldImpl& m = *impl_;
    auto& scope = m.rayScope;
    scope.active = false;
    scope.items.clear();
    if (m.rayLog) m.rayLog->scopes.push_back({mn, mx, layerMask, includeTriggers});
    if (!math::IsFinite(mn) || !math::IsFinite(mx) || layerMask == 0) return;
    scope.mn = mn;
    scope.mx = mx;
    scope.mask = static_cast<uint32_t>(layerMask);
    scope.triggers = includeTriggers;
    ForEachStaticInBox(m, mn, mx, scope.mask, includeTriggers,
                       [&](int i, const StaticTree::Item&) { scope.items.push_back(i); });
    scope.active = true;
}

void PhysicsWorld::EndRayScope() const {
    impl_->rayScope.active = false;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool includeTriggers) const {
    impl_->PrepareQueries();
    const PhysicsWorldImpl& m = *impl_;
    if (m.rayLog)
        m.rayLog->rays.push_back({origin, direction, maxDistance, layerMask, includeTriggers,
                                  m.rayScope.active ? static_cast<int>(m.rayLog->scopes.size()) - 1 : -1});
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || !(maxDistance >= 0) || layerMask == 0)
        return false;
    float len = glm::length(direction);
    if (!(len > 0)) return false;
    Vec3 d = direction / len;
    float best = std::min(maxDistance, 1e30f);
    Vec3 inv(SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z));
    int bestSlot = -1;
    uint32_t bestOrder = 0;
    shapes::RayHit bestHit;
    // The closest hit, and of hits at the same distance the collider that entered
    // the world first, whatever order the trees hand them over in.
    auto consider = [&](const shapes::WorldShape& w, int s, uint32_t order) {
        shapes::RayHit h;
        if (shapes::Raycast(w, origin, d, best, h) &&
            (h.distance < best || bestSlot < 0 || (h.distance == best && order < bestOrder))) {
            best = h.distance;
            bestHit = h;
            bestSlot = s;
            bestOrder = order;
        }
    };

    // Static colliders: those gathered by the scope when the ray lies in it, or
    // else our tree, pruned by layer at every node.
    const StaticTree& st = m.staticTree;
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    auto wanted = [&](const StaticTree::Node& n) {
        return ((n.solids | (includeTriggers ? n.triggers : 0u)) & mask) != 0;
    };
    const auto& scope = m.rayScope;
    auto inScope = [&](const Vec3& p) {
        return p.x >= scope.mn.x && p.y >= scope.mn.y && p.z >= scope.mn.z && p.x <= scope.mx.x &&
               p.y <= scope.mx.y && p.z <= scope.mx.z;
    };
    if (scope.active && (mask & ~scope.mask) == 0 && includeTriggers == scope.triggers && inScope(origin) &&
        inScope(origin + d * best)) {
        for (int i : scope.items) {
            const StaticTree::Item& it = st.items[static_cast<size_t>(i)];
            if (!(it.layerBit & mask)) continue;
            float e = SlabEntry(it.mn, it.mx, origin, inv, best);
            if (e >= 0) consider(it.world, it.slot, it.order);
        }
    } else if (!st.nodes.empty() && wanted(st.nodes[0])) {
        auto& stack = m.treeStack;
        stack.clear();
        float e = SlabEntry(st.nodes[0].mn, st.nodes[0].mx, origin, inv, best);
        if (e >= 0) stack.push_back({0, e});
        while (!stack.empty()) {
            PhysicsWorldImpl::TreeEntry top = stack.back();
            stack.pop_back();
            if (top.entry > best) continue;  // a nearer hit was found since it was pushed
            const StaticTree::Node& n = st.nodes[static_cast<size_t>(top.node)];
            if (n.right < 0) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const StaticTree::Item& it = st.items[static_cast<size_t>(i)];
                    if (!(it.layerBit & mask) || (it.trigger && !includeTriggers)) continue;
                    consider(it.world, it.slot, it.order);
                }
                continue;
            }
            int c0 = top.node + 1, c1 = n.right;
            const StaticTree::Node& n0 = st.nodes[static_cast<size_t>(c0)];
            const StaticTree::Node& n1 = st.nodes[static_cast<size_t>(c1)];
            float e0 = wanted(n0) ? SlabEntry(n0.mn, n0.mx, origin, inv, best) : -1.f;
            float e1 = wanted(n1) ? SlabEntry(n1.mn, n1.mx, origin, inv, best) : -1.f;
            PushNearFirst(stack, c0, e0, c1, e1);
        }
    }

    // Bodies: those on the wanted layers, each behind its bounding box.
    ForEachBodyPart(m, mask, includeTriggers, [&](const PhysicsWorldImpl::BodyPart& p) {
        if (SlabEntry(p.mn, p.mx, origin, inv, best) >= 0)
            consider(m.colliders[static_cast<size_t>(p.slot)].world, p.slot, p.order);
    });
    if (bestSlot < 0) return false;
    hit.distance = bestHit.distance;
    hit.normal = bestHit.normal;
    hit.point = origin + d * bestHit.distance;
    hit.collider = m.colliders[static_cast<size_t>(bestSlot)].collider;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>& out,
                                bool includeTriggers) const {
    impl_->PrepareQueries();
    const PhysicsWorldImpl& m = *impl_;
    out.clear();
    if (!math::IsFinite(center) || !(radius >= 0) || !std::isfinite(radius) || layerMask == 0) return 0;
    shapes::WorldShape ball;
    ball.kind = shapes::Kind::SPHERE;
    ball.center = center;
    ball.radius = radius;
    Vec3 mn = center - Vec3(radius), mx = center + Vec3(radius);
    const uint32_t mask = static_cast<uint32_t>(layerMask);

    ForEachStaticInBox(m, mn, mx, mask, includeTriggers, [&](int, const StaticTree::Item& it) {
        if (shapes::Overlap(ball, it.world))
            out.push_back(m.colliders[static_cast<size_t>(it.slot)].collider);
    });

    ForEachBodyPart(m, mask, includeTriggers, [&](const PhysicsWorldImpl::BodyPart& p) {
        if (!BoxesTouch(p.mn, p.mx, mn, mx)) return;
        const ColliderRec& r = m.colliders[static_cast<size_t>(p.slot)];
        if (shapes::Overlap(ball, r.world)) out.push_back(r.collider);
    });
    // The trees and lists reshape as things move; the order of first entry does not.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return PhysicsWorldImpl::OrderOf(a) < PhysicsWorldImpl::OrderOf(b);
    });
    return static_cast<int>(out.size());
}

}  // namespace engine
