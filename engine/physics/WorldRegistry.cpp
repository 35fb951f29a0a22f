// Components entering and leaving the world, and building their Bullet side.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr float INERT_RADIUS = 0.05f;

template <class T>
void AllocSlot(std::vector<T>& v, std::vector<int>& freeList, int& slot) {
    if (!freeList.empty()) {
        slot = freeList.back();
        freeList.pop_back();
    } else {
        slot = static_cast<int>(v.size());
        v.emplace_back();
    }
}

void EraseValue(std::vector<int>& v, int x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Bullet's linear damping scales velocity by (1 - d)^dt each step; ours is
// v / (1 + drag * dt) per fixed step, the usual game-engine drag.
float DampingFor(float drag) {
    const float dt = static_cast<float>(TimeState::FIXED_STEP_US) * 1e-6f;
    return 1.f - std::pow(1.f + drag * dt, -1.f / dt);
}

}  // namespace

bool PhysicsWorldImpl::WarnOnce(ColliderRec& r, const std::string& what) {
    if (!r.warned) Log::Warning("physics: " + r.go->Path() + ": " + what + " refused");
    r.warned = true;
    return false;
}

bool PhysicsWorldImpl::ValidateSeen(const ColliderRec& r, std::string& why) const {
    const Vec3& d = r.seenSpec.dims;
    auto kind = static_cast<shapes::Kind>(r.seenSpec.kind);
    int n = kind == shapes::Kind::BOX ? 3 : (kind == shapes::Kind::CAPSULE ? 2 : 1);
    for (int i = 0; i < n; ++i)
        if (!(d[i] > 0) || !std::isfinite(d[i])) return why = "size of zero, negative or not a number", false;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(r.seenScale[i]) > 0) || !std::isfinite(r.seenScale[i]))
            return why = "scale of zero or not a number", false;
    if (!math::IsFinite(r.seenCenter)) return why = "centre that is not a number", false;
    if (!(r.seenFriction >= 0) || !std::isfinite(r.seenFriction)) return why = "negative friction", false;
    return true;
}

shapes::WorldShape PhysicsWorldImpl::MakeWorldShape(const ColliderRec& r, const Vec3& pos,
                                                    const Quat& rot) const {
    shapes::WorldShape w;
    w.kind = static_cast<shapes::Kind>(r.appliedSpec.kind);
    w.axes = glm::mat3_cast(rot);
    w.center = pos + rot * r.appliedCenter;
    const Vec3& d = r.appliedSpec.dims;
    Vec3 s = glm::abs(r.appliedScale);
    switch (w.kind) {
        case shapes::Kind::BOX:
            w.halfExtents = d * s * 0.5f;
            break;
        case shapes::Kind::SPHERE:
            w.radius = d.x * std::max({s.x, s.y, s.z});
            break;
        case shapes::Kind::CAPSULE:
            w.radius = d.x * std::max(s.x, s.z);
            w.halfSegment = std::max(0.f, d.y * s.y * 0.5f - w.radius);
            break;
    }
    return w;
}

bool PhysicsWorldImpl::BuildShape(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    shapes::WorldShape w = MakeWorldShape(r, Vec3(0), Quat(1, 0, 0, 0));
    switch (w.kind) {
        case shapes::Kind::BOX: {
            auto box = std::make_unique<btBoxShape>(ToBt(w.halfExtents));
            // Bullet rounds box corners by the margin; keep thin boxes (buttons) boxes.
            float smallest = std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z});
            if (box->getMargin() > smallest * 0.5f) box->setMargin(smallest * 0.5f);
            r.shape = std::move(box);
            break;
        }
        case shapes::Kind::SPHERE:
            r.shape = std::make_unique<btSphereShape>(w.radius);
            break;
        case shapes::Kind::CAPSULE:
            if (w.halfSegment > 0)
                r.shape = std::make_unique<btCapsuleShape>(w.radius, 2.f * w.halfSegment);
            else
                r.shape = std::make_unique<btSphereShape>(w.radius);
            break;
    }
    return true;
}

void PhysicsWorldImpl::Reshape(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    std::string why;
    if (!ValidateSeen(r, why)) {
        WarnOnce(r, why);  // the collider keeps its last good shape, or stays out
        return;
    }
    int oldBody = r.body;
    Detach(slot);
    r.appliedSpec = r.seenSpec;
    r.appliedScale = r.seenScale;
    r.appliedCenter = r.seenCenter * r.seenScale;
    r.friction = r.seenFriction;
    r.trigger = r.seenTrigger;
    BuildShape(slot);
    Attach(slot);
    int newBody = colliders[static_cast<size_t>(slot)].body;
    if (oldBody >= 0) RebuildBody(oldBody);
    if (newBody >= 0 && newBody != oldBody) RebuildBody(newBody);
}

void PhysicsWorldImpl::Attach(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    Rigidbody* rb = r.go->GetComponent<Rigidbody>();
    r.body = rb && rb->world_ == owner && rb->slot_ >= 0 ? rb->slot_ : -1;
    r.live = true;
    ++liveColliders;
    bodyPartsDirty = true;
    if (r.body >= 0 && !r.trigger) {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        b.solids.push_back(slot);
        b.dirty = true;  // the caller rebuilds the body
        return;
    }
    if (!r.object) r.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = r.object.get();
    o->setCollisionShape(r.shape.get());
    o->setUserIndex(slot);
    o->setUserIndex2(r.body);
    o->setUserIndex3(LayerBit(r.go));
    o->setFriction(r.friction);
    int group;
    if (r.body >= 0) {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        b.triggers.push_back(slot);
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = GROUP_BODY_TRIGGER;
        Vec3 p = b.curPos;
        Quat q = b.curRot;
        if (b.inWorld) {
            p = FromBt(b.body->getWorldTransform().getOrigin());
            q = FromBt(b.body->getWorldTransform().getRotation());
        }
        r.world = MakeWorldShape(r, p, q);
        o->setWorldTransform(btTransform(ToBt(q), ToBt(r.world.center)));
        NoteBodyLayer(LayerBit(r.go));
    } else {
        o->setCollisionFlags(r.trigger ? btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE
                                       : btCollisionObject::CF_STATIC_OBJECT);
        group = r.trigger ? GROUP_STATIC_TRIGGER : GROUP_STATIC;
        PlaceStatic(slot);
    }
    world->addCollisionObject(o, group, PhysicsGroupMask(group));
    // We move these ourselves (updateSingleAabb); Bullet need not look at them each step.
    o->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorldImpl::Detach(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.live) return;
    r.live = false;
    --liveColliders;
    if (r.body < 0)
        NoteStaticChange();
    else
        bodyPartsDirty = true;
    if (r.body >= 0) {
        BodyRec& b = bodies[static_cast<size_t>(r.body)];
        EraseValue(b.solids, slot);
        EraseValue(b.triggers, slot);
        b.dirty = true;
    }
    if (r.object && r.object->getBroadphaseHandle()) world->removeCollisionObject(r.object.get());
    r.child = -1;
}

void PhysicsWorldImpl::AddCollider(Collider* c) {
    int slot;
    AllocSlot(colliders, freeColliders, slot);
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r = ColliderRec{};
    r.collider = c;
    r.go = &c->gameObject();
    c->world_ = owner;
    c->slot_ = slot;
    if (c->order_ == 0) c->order_ = ++nextOrder;
    pendingColliders.push_back(slot);
}

void PhysicsWorldImpl::FinishCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    r.pending = false;
    Collider* c = r.collider;
    if (!r.go->GetComponent<Rigidbody>() && r.go->GetComponentInParent<Rigidbody>())
        Log::Warning("physics: " + r.go->Path() +
                     ": a collider joins only a Rigidbody on its own object; this one is static");
    const Transform& t = r.go->transform();
    r.seenSpec = c->ShapeSpec();
    r.seenCenter = c->center;
    r.seenTrigger = c->isTrigger;
    r.seenFriction = c->friction;
    r.seenScale = t.lossyScale();
    r.seenVersion = t.version();
    Reshape(slot);
}

void PhysicsWorldImpl::FlushPending() {
    if (pendingBodies.empty() && pendingColliders.empty()) return;
    // Bodies first, so their colliders join them directly.
    for (size_t i = 0; i < pendingBodies.size(); ++i) {
        BodyRec& b = bodies[static_cast<size_t>(pendingBodies[i])];
        if (b.rb && b.pending) FinishBody(pendingBodies[i]);
    }
    pendingBodies.clear();
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
        ColliderRec& r = colliders[static_cast<size_t>(pendingColliders[i])];
        if (r.collider && r.pending) FinishCollider(pendingColliders[i]);
    }
    pendingColliders.clear();
}

void PhysicsWorldImpl::RemoveCollider(int slot) {
    ColliderRec& r = colliders[static_cast<size_t>(slot)];
    if (!r.collider) return;
    DropContacts(slot);
    int body = r.body;
    Detach(slot);
    if (body >= 0) RebuildBody(body);
    r.collider->world_ = nullptr;
    r.collider->slot_ = -1;
    colliders[static_cast<size_t>(slot)] = ColliderRec{};
    freeColliders.push_back(slot);
}

void PhysicsWorldImpl::DropContacts(int slot) {
    auto involves = [slot](const Contact& c) { return c.a == slot || c.b == slot; };
    triggerContacts.erase(std::remove_if(triggerContacts.begin(), triggerContacts.end(), involves),
                          triggerContacts.end());
    collisionContacts.erase(std::remove_if(collisionContacts.begin(), collisionContacts.end(), involves),
                            collisionContacts.end());
}

BodySettings ReadSettings(const Rigidbody& rb) {
    BodySettings s;
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.interpolate = rb.interpolate;
    s.freezeX = rb.freezeRotationX;
    s.freezeY = rb.freezeRotationY;
    s.freezeZ = rb.freezeRotationZ;
    return s;
}

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    int slot;
    AllocSlot(bodies, freeBodies, slot);
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    b = BodyRec{};
    b.rb = rb;
    b.go = &rb->gameObject();
    rb->world_ = owner;
    rb->slot_ = slot;
    ++liveBodies;
    pendingBodies.push_back(slot);
}

void PhysicsWorldImpl::FinishBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    b.pending = false;
    b.seen = ReadSettings(*b.rb);
    // Colliders already in the world as static become parts of this body.
    std::vector<int> joining;
    for (auto& comp : b.go->components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->world_ == owner && c->slot_ >= 0 && colliders[static_cast<size_t>(c->slot_)].live)
            joining.push_back(c->slot_);
    }
    for (int s : joining) {
        DropContacts(s);
        Detach(s);
        Attach(s);
    }
    RebuildBody(slot);
}

void PhysicsWorldImpl::RemoveBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (!b.rb) return;
    bodyPartsDirty = true;
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    Rigidbody* rb = b.rb;
    if (b.body) {
        rb->velocity_ = FromBt(b.body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    std::vector<int> parts = b.solids;
    parts.insert(parts.end(), b.triggers.begin(), b.triggers.end());
    rb->world_ = nullptr;
    rb->slot_ = -1;
    --liveBodies;
    bodies[static_cast<size_t>(slot)].rb = nullptr;
    // What stays of the object is static now; parts being destroyed just leave.
    for (int s : parts) {
        ColliderRec& r = colliders[static_cast<size_t>(s)];
        DropContacts(s);
        if (r.collider->IsDestroyed() || r.go->IsDestroyed()) {
            RemoveCollider(s);
            continue;
        }
        Detach(s);
        Attach(s);
    }
    bodies[static_cast<size_t>(slot)] = BodyRec{};
    freeBodies.push_back(slot);
    UpdateInterpolatedList();
}

void PhysicsWorldImpl::RebuildBody(int slot) {
    BodyRec& b = bodies[static_cast<size_t>(slot)];
    if (!b.rb || b.pending) return;
    bodyPartsDirty = true;
    Rigidbody* rb = b.rb;
    btVector3 lin = ToBt(rb->velocity_), ang = ToBt(rb->angularVelocity_);
    if (b.inWorld) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // Settings: refuse bad values, keep the last good ones.
    BodySettings s = b.seen;
    if (!(s.mass > 0) || !std::isfinite(s.mass)) {
        rb->Refuse("mass of zero, negative or not a number");
        s.mass = b.applied.mass;
    }
    if (!(s.drag >= 0) || !std::isfinite(s.drag)) {
        rb->Refuse("negative drag");
        s.drag = b.applied.drag;
    }
    if (!(s.angularDrag >= 0) || !std::isfinite(s.angularDrag)) {
        rb->Refuse("negative angular drag");
        s.angularDrag = b.applied.angularDrag;
    }
    b.applied = s;

    // Shape: the solid colliders, a compound when one shape at the pivot will not do.
    btCollisionShape* shape = nullptr;
    b.compound.reset();
    bool inert = b.solids.empty();
    if (inert) {
        if (!b.inert) b.inert = std::make_unique<btSphereShape>(INERT_RADIUS);
        shape = b.inert.get();
    } else if (b.solids.size() == 1 && colliders[static_cast<size_t>(b.solids[0])].appliedCenter == Vec3(0)) {
        ColliderRec& r = colliders[static_cast<size_t>(b.solids[0])];
        r.child = -1;
        shape = r.shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRec& r = colliders[static_cast<size_t>(b.solids[i])];
            r.child = static_cast<int>(i);
            b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(r.appliedCenter)),
                                      r.shape.get());
        }
        shape = b.compound.get();
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
    }
    btRigidBody* body = b.body.get();
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (inert) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (s.isKinematic) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // Otherwise they fall asleep after a few seconds and stop pushing.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(s.mass, inertia);
        body->setMassProps(s.mass, inertia);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    body->updateInertiaTensor();
    body->setDamping(DampingFor(s.drag), DampingFor(s.angularDrag));
    body->setAngularFactor(btVector3(s.freezeX ? 0.f : 1.f, s.freezeY ? 0.f : 1.f, s.freezeZ ? 0.f : 1.f));
    body->setFriction(inert ? 0.f : colliders[static_cast<size_t>(b.solids[0])].friction);
    body->setFlags(s.useGravity ? body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setUserIndex(-1);
    body->setUserIndex2(slot);
    body->setUserIndex3(LayerBit(b.go));
    NoteBodyLayer(LayerBit(b.go));

    // Pose: where the transform is now; a rebuild starts interpolation afresh.
    const Transform& t = b.go->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!math::IsFinite(p) || !std::isfinite(q.x + q.y + q.z + q.w)) {
        rb->Refuse("position or rotation that is not a number");
        p = b.curPos;
        q = b.curRot;
    }
    btTransform tr(ToBt(q), ToBt(p));
    body->setWorldTransform(tr);
    body->setInterpolationWorldTransform(tr);
    b.prevPos = b.curPos = p;
    b.prevRot = b.curRot = q;
    b.seenVersion = t.version();
    b.placed = true;
    if (s.isKinematic) {
        lin.setZero();
        ang.setZero();
    }
    body->setLinearVelocity(lin);
    body->setAngularVelocity(ang);
    body->setInterpolationLinearVelocity(lin);
    body->setInterpolationAngularVelocity(ang);
    body->clearForces();
    body->applyCentralForce(ToBt(rb->force_));  // added before the body was in the world
    rb->force_ = Vec3(0);

    int group = inert ? 0 : (s.isKinematic ? GROUP_KINEMATIC : GROUP_DYNAMIC);
    world->addRigidBody(body, group, PhysicsGroupMask(group));
    body->setGravity(s.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    b.inWorld = true;
    b.dirty = false;
    PlaceBodyParts(b);
    UpdateInterpolatedList();
}

void PhysicsWorldImpl::UpdateInterpolatedList() {
    interpolated.clear();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].rb && bodies[i].applied.interpolate && !bodies[i].applied.isKinematic)
            interpolated.push_back(static_cast<int>(i));
}

}  // namespace engine
