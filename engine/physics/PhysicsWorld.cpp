#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Trigger pairs are tested exactly by our own shapes after the step
// (WorldContacts.cpp); letting Bullet run its narrow phase on them as well would
// only cost time and make manifolds nobody reads.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Group and mask, and never a body against its own triggers.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a->getUserIndex2() < 0 || a->getUserIndex2() != b->getUserIndex2();
    }
};

bool warnedForeignSystem = false;

}  // namespace

int PhysicsGroupMask(int group) {
    switch (group) {
        case GROUP_STATIC:
            return GROUP_DYNAMIC | GROUP_BODY_TRIGGER;
        case GROUP_STATIC_TRIGGER:
            return GROUP_DYNAMIC | GROUP_KINEMATIC | GROUP_BODY_TRIGGER;
        case GROUP_DYNAMIC:
            return GROUP_STATIC | GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_KINEMATIC | GROUP_BODY_TRIGGER;
        case GROUP_KINEMATIC:
            return GROUP_DYNAMIC | GROUP_STATIC_TRIGGER | GROUP_BODY_TRIGGER;
        case GROUP_BODY_TRIGGER:
            return GROUP_STATIC | GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_KINEMATIC | GROUP_BODY_TRIGGER;
        default:
            return 0;
    }
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    dispatcher = std::make_unique<Dispatcher>(&config);
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<PairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, &config);
    world->setGravity(ToBt(gravity));
    // Static colliders only move when code moves them, and then we update them.
    world->setForceUpdateAllAabbs(false);
    treeStack.reserve(128);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Bullet's world touches every object it still holds when it goes, so take
    // them out first, and let the components know they are out of a world.
    for (auto& b : bodies) {
        if (b.inWorld) world->removeRigidBody(b.body.get());
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    }
    for (auto& r : colliders) {
        if (r.object && r.object->getBroadphaseHandle()) world->removeCollisionObject(r.object.get());
        if (r.collider) {
            r.collider->world_ = nullptr;
            r.collider->slot_ = -1;
        }
    }
    world.reset();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    impl_->owner = this;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return dynamic_cast<PhysicsWorld*>(Engine::Current().physics());
}

PhysicsWorld* PhysicsWorld::Acquire() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& e = Engine::Current();
    if (!e.physics()) {
        e.SetPhysics(std::make_unique<PhysicsWorld>());
    } else if (!dynamic_cast<PhysicsWorld*>(e.physics())) {
        if (!warnedForeignSystem)
            Log::Warning("physics components ignored: the engine runs another physics system");
        warnedForeignSystem = true;
        return nullptr;
    }
    return static_cast<PhysicsWorld*>(e.physics());
}

void PhysicsWorld::Step(float dt) {
    PhysicsWorldImpl& m = *impl_;
    // No game code runs from the sync to the end of the contacts (Bullet calls
    // nothing of ours), so nothing can change the world mid-step and no lock is
    // needed; what the handlers of Dispatch add, remove or move is taken up by
    // the next step's sync.
    m.SyncFromScene();
    // One fixed step of exactly dt: the engine does the accumulating.
    m.world->stepSimulation(dt, 0, dt);
    m.WriteBack();
    m.UpdateContacts();
    m.Dispatch();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!math::IsFinite(g)) {
        Log::Warning("physics: non-finite gravity refused");
        return;
    }
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));  // bodies without gravity keep none
}

int PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

int PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}

float PhysicsWorld::InterpolationAlpha() {
    if (!Engine::HasCurrent()) return 1.f;
    float a = static_cast<float>(Engine::Current().time().accumulatorUs) /
              static_cast<float>(TimeState::FIXED_STEP_US);
    return std::clamp(a, 0.f, 1.f);
}

bool PhysicsWorld::RenderPose(const Transform& t, Vec3& position, Quat& rotation) const {
    for (int slot : impl_->interpolated) {
        const BodyRec& b = impl_->bodies[static_cast<size_t>(slot)];
        if (&b.go->transform() != &t) continue;
        b.rb->RenderPose(InterpolationAlpha(), position, rotation);
        return true;
    }
    return false;
}

Mat4 PhysicsWorld::RenderMatrix(const Transform& t) const {
    // Interpolated bodies are few (the player, pushed crates): look for one among
    // the ancestors and move the whole subtree by that body's correction.
    if (impl_->interpolated.empty()) return t.localToWorldMatrix();
    for (const Transform* a = &t; a; a = a->parent()) {
        Vec3 rp;
        Quat rr;
        if (!RenderPose(*a, rp, rr)) continue;
        Vec3 p = a->position();
        Quat q = a->rotation();
        Mat4 correction = glm::translate(Mat4(1.f), rp) * glm::mat4_cast(rr * glm::inverse(q)) *
                          glm::translate(Mat4(1.f), -p);
        return correction * t.localToWorldMatrix();
    }
    return t.localToWorldMatrix();
}

}  // namespace engine
