// The transform sync around the simulation: scene to Bullet before the step,
// dynamic bodies back to the scene after it.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// A transform that moved less than this (or turned less) since the last step was
// not written by code: rounding in the transform's own conversions, or a write of
// only the other half of the pose (the player's controller sets its rotation
// every frame and leaves the position to the simulation).
constexpr float TELEPORT_DIST_SQ = 1e-10f;
constexpr float TELEPORT_DOT = 1.f - 1e-7f;

bool SamePosition(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) <= TELEPORT_DIST_SQ;
}
bool SameRotation(const Quat& a, const Quat& b) {
    return std::fabs(glm::dot(a, b)) >= TELEPORT_DOT;
}
bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

void PhysicsWorldImpl::SyncFromScene() {
    FlushPending();
    for (size_t s = 0; s < colliders.size(); ++s)
        if (colliders[s].collider) RefreshCollider(static_cast<int>(s));
    for (size_t s = 0; s < bodies.size(); ++s)
        if (bodies[s].rb) RefreshBody(static_cast<int>(s));
    RecountBodyLayers();
}

void PhysicsWorldImpl::RecountBodyLayers() {
    uint32_t bits = 0;
    for (const BodyRec& b : bodies) {
        if (!b.rb || !b.body) continue;
        bits |= static_cast<uint32_t>(b.body->getUserIndex3());
        for (int s : b.triggers) {
            const ColliderRec& r = colliders[static_cast<size_t>(s)];
            if (r.object) bits |= static_cast<uint32_t>(r.object->getUserIndex3());
        }
    }
    bodyLayers = bits;
    bodyPartsDirty = true;
}

void PhysicsWorldImpl::RefreshCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    Collider* c = r.collider;
    if (r.pending) return;
    // Destroyed this frame: its OnDisable comes only at the end of the frame.
    if (c->IsDestroyed() || r.go->IsDestroyed()) {
        RemoveCollider(slot);
        return;
    }
    const Transform& t = r.go->transform();
    uint64_t v = t.version();
    bool moved = v != r.seenVersion;
    Vec3 scale = moved ? t.lossyScale() : r.seenScale;
    Collider::ShapeDesc shape = c->ShapeSpec();
    r.seenVersion = v;
    if (!(shape == r.seenSpec) || c->center != r.seenCenter || c->isTrigger != r.seenTrigger ||
        c->friction != r.seenFriction || scale != r.seenScale) {
        r.seenSpec = shape;
        r.seenCenter = c->center;
        r.seenTrigger = c->isTrigger;
        r.seenFriction = c->friction;
        r.seenScale = scale;
        Reshape(slot);
        return;
    }
    if (moved && r.live && r.body < 0) PlaceStatic(slot);
    if (r.object && r.object->getUserIndex3() != LayerBit(r.go)) {
        r.object->setUserIndex3(LayerBit(r.go));
        if (r.body < 0)
            NoteStaticChange();
        else
            NoteBodyLayer(LayerBit(r.go));
    }
}

void PhysicsWorldImpl::PlaceStatic(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    const Transform& t = r.go->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!math::IsFinite(p) || !Finite(q)) {
        WarnOnce(r, "position or rotation that is not a number");
        return;
    }
    r.world = MakeWorldShape(r, p, q);
    NoteStaticChange();
    btCollisionObject* o = r.object.get();
    o->setWorldTransform(btTransform(ToBt(q), ToBt(r.world.center)));
    if (o->getBroadphaseHandle()) world->updateSingleAabb(o);
}

void PhysicsWorldImpl::PlaceBodyParts(BodyRec& b) {
    bodyPartsDirty = true;
    const btTransform& tr = b.body->getWorldTransform();
    Vec3 p = FromBt(tr.getOrigin());
    Quat q = FromBt(tr.getRotation());
    for (int s : b.solids) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.world = MakeWorldShape(r, p, q);
    }
    for (int s : b.triggers) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        r.world = MakeWorldShape(r, p, q);
        r.object->setWorldTransform(btTransform(tr.getRotation(), ToBt(r.world.center)));
        if (r.object->getBroadphaseHandle()) world->updateSingleAabb(r.object.get());
    }
}

void PhysicsWorldImpl::RefreshBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    Rigidbody* rb = b.rb;
    if (b.pending) return;
    if (rb->IsDestroyed() || b.go->IsDestroyed()) {
        RemoveBody(slot);
        return;
    }
    if (b.body->getUserIndex3() != LayerBit(b.go)) {
        b.body->setUserIndex3(LayerBit(b.go));
        NoteBodyLayer(LayerBit(b.go));
    }
    BodySettings s = ReadSettings(*rb);
    if (!(s == b.seen)) {
        b.seen = s;
        b.dirty = true;
    }
    if (b.dirty) {
        RebuildBody(slot);  // placed from the transform
        return;
    }
    const Transform& t = b.go->transform();
    uint64_t v = t.version();
    if (v == b.seenVersion) return;
    b.seenVersion = v;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!math::IsFinite(p) || !Finite(q)) {
        rb->Refuse("position or rotation that is not a number");
        b.restore = true;
        return;
    }
    bool movedPos = !SamePosition(p, b.curPos);
    bool turned = !SameRotation(q, b.curRot);
    if (!movedPos && !turned) return;
    btRigidBody* body = b.body.get();
    btTransform tr = body->getWorldTransform();
    if (movedPos) tr.setOrigin(ToBt(p));
    if (turned) tr.setRotation(ToBt(q));
    body->setWorldTransform(tr);
    if (b.applied.isKinematic) {
        // Bullet derives the kinematic body's velocity from the move, so it pushes.
        b.prevPos = b.curPos;
        b.prevRot = b.curRot;
    } else {
        body->setInterpolationWorldTransform(tr);
        body->activate(true);
        if (movedPos) b.prevPos = p;
        if (turned) b.prevRot = q;
    }
    if (movedPos) b.curPos = p;
    if (turned) b.curRot = q;
    PlaceBodyParts(b);
}

void PhysicsWorldImpl::WriteBack() {
    for (auto& b : bodies) {
        if (!b.rb || !b.inWorld) continue;
        btRigidBody* body = b.body.get();
        if (b.applied.isKinematic) {
            b.prevPos = b.curPos;
            b.prevRot = b.curRot;
            continue;
        }
        if (!body->isActive() && !b.restore) {
            b.prevPos = b.curPos;
            b.prevRot = b.curRot;
            continue;
        }
        const btTransform& tr = body->getWorldTransform();
        Vec3 p = FromBt(tr.getOrigin());
        Quat q = FromBt(tr.getRotation());
        if (!math::IsFinite(p) || !Finite(q)) {
            // The solver blew up (a huge force got through, say): back to the last good pose.
            b.rb->Refuse("simulated pose that is not a number");
            p = b.curPos;
            q = b.curRot;
            btTransform good(ToBt(q), ToBt(p));
            body->setWorldTransform(good);
            body->setInterpolationWorldTransform(good);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.prevPos = b.curPos;
        b.prevRot = b.curRot;
        b.curPos = p;
        b.curRot = q;
        b.restore = false;
        Transform& t = b.go->transform();
        t.SetPositionAndRotation(p, q);
        b.seenVersion = t.version();
        if (p.y < PhysicsWorld::FALL_REPORT_HEIGHT) {
            if (!b.fellReported)
                Log::Warning("physics: " + b.go->Path() + " fell below the stage (height " +
                             std::to_string(static_cast<int>(p.y)) + ")");
            b.fellReported = true;
        } else {
            b.fellReported = false;
        }
        PlaceBodyParts(b);
        // Pairs for the pose after the step, so trigger contacts are exact now and
        // not one step late.
        world->updateSingleAabb(body);
    }
}

}  // namespace engine
