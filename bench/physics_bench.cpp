// Physics on a stage-sized world: 1 dynamic capsule (the player), 5 dynamic
// crates, 20 kinematic guards walking circles, 40 static triggers, 300 static
// walls on a ground. Our queries beside Bullet's own, on the same world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

constexpr int PLAYER = 8, WALLS = 9, TRIGGERS = 11, GROUND = 12;
constexpr float VIEW_RADIUS = 6.f;

struct Stage {
    Engine engine;
    PhysicsWorld* world = nullptr;
    Rigidbody* player = nullptr;
    std::vector<Transform*> guards;
    std::vector<Vec3> guardCentres;
    std::vector<Vec3> rayOrigins, rayDirs;
    uint32_t seed = 12345;
    int step = 0;

    float Rand(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    GameObject* Capsule(const char* name, Vec3 pos, bool kinematic, int layer) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        c->center = {0, 0.9f, 0};
        c->friction = 0;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->freezeRotationX = rb->freezeRotationZ = true;
        rb->interpolate = !kinematic;
        return go;
    }

    Stage() {
        Log::SetStderrEnabled(false);
        engine.headless = true;
        engine.SetPhysics(std::make_unique<PhysicsWorld>());
        world = PhysicsWorld::Find();
        Physics::CreateGround(20, GROUND);
        for (int i = 0; i < 300; ++i) {
            GameObject* wall = GameObject::Create("Wall");
            wall->layer = WALLS;
            wall->transform().SetPosition({Rand(-15, 15), 1, Rand(-15, 15)});
            wall->transform().SetRotation(math::Euler(0, Rand(0, 90), 0));
            wall->AddComponent<BoxCollider>()->size = {Rand(0.5f, 2), 2, Rand(0.5f, 2)};
        }
        for (int i = 0; i < 40; ++i) {
            GameObject* zone = GameObject::Create("Zone");
            zone->layer = TRIGGERS;
            zone->transform().SetPosition({Rand(-15, 15), 0.5f, Rand(-15, 15)});
            auto* b = zone->AddComponent<BoxCollider>();
            b->size = {1.5f, 1, 1.5f};
            b->isTrigger = true;
        }
        for (int i = 0; i < 20; ++i) {
            Vec3 c{Rand(-12, 12), 0, Rand(-12, 12)};
            guards.push_back(&Capsule("Guard", c, true, 10)->transform());
            guardCentres.push_back(c);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            crate->layer = WALLS;
            crate->transform().SetPosition({Rand(-3, 3), 0.5f, Rand(-3, 3)});
            crate->AddComponent<BoxCollider>();
            auto* rb = crate->AddComponent<Rigidbody>();
            rb->freezeRotationX = rb->freezeRotationZ = true;
        }
        player = Capsule("Player", {0, 0, 0}, false, PLAYER)->GetComponent<Rigidbody>();
        // Forty guards' cones: rays at eye height across 90 degrees from each guard.
        for (int g = 0; g < 20; ++g)
            for (int k = 0; k < 47; ++k) {
                float yaw = (g * 37.f + static_cast<float>(k) * 90.f / 46.f) * math::DEG2RAD;
                rayOrigins.push_back(guardCentres[static_cast<size_t>(g)] + Vec3(0, 1.5f, 0));
                rayDirs.push_back({std::sin(yaw), 0, std::cos(yaw)});
            }
        Step();
        for (int i = 0; i < 50; ++i) Step();  // settle: crates on the ground, sleeping where they can
    }

    void Step() {
        ++step;
        float t = static_cast<float>(step) * 0.02f;
        for (size_t i = 0; i < guards.size(); ++i) {
            float a = t * 0.5f + static_cast<float>(i);
            guards[i]->SetPosition(guardCentres[i] + Vec3(std::cos(a) * 2, 0, std::sin(a) * 2));
        }
        player->SetVelocity({std::cos(t) * 4, player->velocity().y, std::sin(t) * 4});
        world->Step(0.02f);
    }
};

Stage& TheStage() {
    static Stage* s = new Stage();  // one world for every benchmark of this program
    return *s;
}

void BM_PhysicsStep(benchmark::State& state) {
    Stage& s = TheStage();
    long before = benchalloc::count;
    for (auto _ : state) s.Step();
    state.counters["allocs/step"] = double(benchalloc::count - before) / double(state.iterations());
    state.counters["colliders"] = s.world->colliderCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep);

// Bullet's own share of a step: stepSimulation alone, no sync, write-back or triggers.
void BM_PhysicsStepBulletOnly(benchmark::State& state) {
    Stage& s = TheStage();
    btDiscreteDynamicsWorld* w = s.world->impl().world.get();
    for (auto _ : state) w->stepSimulation(0.02f, 0, 0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepBulletOnly);

void BM_RayCast(benchmark::State& state) {
    Stage& s = TheStage();
    size_t i = 0, hits = 0;
    long before = benchalloc::count;
    RaycastHit hit;
    for (auto _ : state) {
        hits += s.world->Raycast(s.rayOrigins[i], s.rayDirs[i], VIEW_RADIUS, Physics::LayerMask(WALLS), hit);
        if (++i == s.rayOrigins.size()) i = 0;
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.counters["allocs/ray"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayCast);

// Bullet's closest-hit rayTest with the same layer filter.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const PhysicsWorldImpl* m;
    int mask;
    LayerRayCallback(const btVector3& a, const btVector3& b, const PhysicsWorldImpl* w, int layers)
        : ClosestRayResultCallback(a, b), m(w), mask(layers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = ~GROUP_TRIGGERS;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!ClosestRayResultCallback::needsCollision(p)) return false;
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const GameObject* go = o->getUserIndex() >= 0
                                   ? m->colliders[static_cast<size_t>(o->getUserIndex())].go
                                   : m->bodies[static_cast<size_t>(o->getUserIndex2())].go;
        return (mask >> go->layer) & 1;
    }
};

void BM_RayCastBullet(benchmark::State& state) {
    Stage& s = TheStage();
    const PhysicsWorldImpl& m = s.world->impl();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        btVector3 from = ToBt(s.rayOrigins[i]);
        btVector3 to = ToBt(s.rayOrigins[i] + s.rayDirs[i] * VIEW_RADIUS);
        LayerRayCallback cb(from, to, &m, Physics::LayerMask(WALLS));
        m.world->rayTest(from, to, cb);
        hits += cb.hasHit();
        if (++i == s.rayOrigins.size()) i = 0;
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayCastBullet);

// A vision cone's detection: everything on the player's layer within its radius.
void BM_SphereOverlap(benchmark::State& state) {
    Stage& s = TheStage();
    std::vector<Collider*> found;
    size_t g = 0, total = 0;
    long before = benchalloc::count;
    for (auto _ : state) {
        total += static_cast<size_t>(s.world->OverlapSphere(s.guards[g]->position() + Vec3(0, 1.5f, 0),
                                                            VIEW_RADIUS, Physics::LayerMask(PLAYER), found));
        if (++g == s.guards.size()) g = 0;
    }
    state.counters["found"] = double(total) / double(state.iterations());
    state.counters["allocs/query"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereOverlap);

// Bullet's contactTest with a ball, keeping points that touch.
struct LayerContactCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl* m;
    int mask;
    int found = 0;
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!ContactResultCallback::needsCollision(p)) return false;
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const GameObject* go = o->getUserIndex() >= 0
                                   ? m->colliders[static_cast<size_t>(o->getUserIndex())].go
                                   : m->bodies[static_cast<size_t>(o->getUserIndex2())].go;
        return (mask >> go->layer) & 1;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) ++found;
        return 0;
    }
};

void BM_SphereOverlapBullet(benchmark::State& state) {
    Stage& s = TheStage();
    const PhysicsWorldImpl& m = s.world->impl();
    btSphereShape ball(VIEW_RADIUS);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    size_t g = 0, total = 0;
    for (auto _ : state) {
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBt(s.guards[g]->position() + Vec3(0, 1.5f, 0))));
        LayerContactCallback cb;
        cb.m = &m;
        cb.mask = Physics::LayerMask(PLAYER);
        cb.m_collisionFilterMask = ~GROUP_TRIGGERS;
        m.world->contactTest(&probe, cb);
        total += static_cast<size_t>(cb.found > 0);
        if (++g == s.guards.size()) g = 0;
    }
    state.counters["found"] = double(total) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereOverlapBullet);

}  // namespace

namespace {

// One trigger pair's exact test, as the bookkeeping does it after each step: the
// player's capsule against a turned box zone, at poses where about half touch.
struct PairPoses {
    std::vector<shapes::WorldShape> capsules, boxes;
    std::vector<btTransform> capsulePoses, boxPoses;
    PairPoses() {
        uint32_t seed = 99;
        auto rand = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 64; ++i) {
            shapes::WorldShape c;
            c.kind = shapes::Kind::CAPSULE;
            c.center = {rand(-1.6f, 1.6f), 0.9f, rand(-1.6f, 1.6f)};
            c.radius = 0.4f;
            c.halfSegment = 0.5f;
            shapes::WorldShape b;
            Quat q = math::Euler(0, rand(0, 90), 0);
            b.center = {0, 0.5f, 0};
            b.halfExtents = {0.75f, 0.5f, 0.75f};
            b.axes = glm::mat3_cast(q);
            capsules.push_back(c);
            boxes.push_back(b);
            capsulePoses.emplace_back(btQuaternion::getIdentity(), ToBt(c.center));
            boxPoses.emplace_back(ToBt(q), ToBt(b.center));
        }
    }
};

void BM_TriggerPairTest(benchmark::State& state) {
    PairPoses p;
    size_t i = 0, touching = 0;
    for (auto _ : state) {
        touching += shapes::Overlap(p.capsules[i], p.boxes[i]);
        i = (i + 1) & 63;
    }
    state.counters["touching%"] = 100.0 * double(touching) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerPairTest);

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Bullet's contactPairTest on the same pairs.
void BM_TriggerPairTestBullet(benchmark::State& state) {
    Stage& s = TheStage();
    PairPoses p;
    btCapsuleShape capsule(0.4f, 1.0f);
    btBoxShape box(btVector3(0.75f, 0.5f, 0.75f));
    btCollisionObject a, b;
    a.setCollisionShape(&capsule);
    b.setCollisionShape(&box);
    size_t i = 0, touching = 0;
    for (auto _ : state) {
        a.setWorldTransform(p.capsulePoses[i]);
        b.setWorldTransform(p.boxPoses[i]);
        TouchCallback cb;
        s.world->impl().world->contactPairTest(&a, &b, cb);
        touching += cb.touching;
        i = (i + 1) & 63;
    }
    state.counters["touching%"] = 100.0 * double(touching) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerPairTestBullet);

}  // namespace
