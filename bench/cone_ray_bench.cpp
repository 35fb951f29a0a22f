// The vision cones' rays of the 40-guard stress stage (StressStage.h), recorded as
// the game casts them over two seconds of play (every search and every redrawn
// cone), then cast again three ways:
//   - ours: PhysicsWorld::Raycast on the stage's own world (guards, player,
//     ground, coins and keys in it, the obstacle layer asked for), each cone's
//     rays inside the ray scope the cone opened for them, as in the game;
//   - Bullet's default: rayTest with ClosestRayResultCallback on a plain world
//     holding only the same 84 obstacle boxes;
//   - exact: every box tested in double precision, the yardstick.
// Each benchmark reports how many answers differ from the exact ones (a hit where
// there is none or the other way round, or a distance more than 0.1 mm off), how
// many of those are a hit for a miss or the other way round, and how many pass
// within 1 cm of a box's edge or start within 1 cm of a box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "StressStage.h"
#include "engine/physics/ExactRay.h"
#include "engine/physics/PhysicsWorldImpl.h"

using namespace engine;
using stress::StressStage;

namespace {

constexpr double TOLERANCE = 1e-4;  // metres
constexpr double NEAR = 0.01;       // an edge or the start this close makes a ray a hard one

struct Answer {
    bool hit = false;
    double distance = 0;
};

struct ConeRays {
    std::unique_ptr<StressStage> stage;
    PhysicsWorld* world = nullptr;
    PhysicsWorldImpl::RayLog log;
    const std::vector<PhysicsWorldImpl::RecordedRay>& rays = log.rays;
    std::vector<shapes::WorldShape> boxes;
    std::vector<Answer> exact;
    std::vector<bool> nearEdge, nearStart;

    // Bullet's plain world.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld bullet{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    ConeRays() : stage(std::make_unique<StressStage>(40)) {
        world = PhysicsWorld::Find();
        PhysicsWorldImpl& m = world->impl();
        m.rayLog = &log;
        for (int i = 0; i < 100; ++i) stage->Frame();
        m.rayLog = nullptr;
        // The obstacles, as the stage's world holds them.
        for (const ColliderRec& r : m.colliders)
            if (r.collider && r.live && r.go->layer == stress::OBSTACLE) boxes.push_back(r.world);
        for (const shapes::WorldShape& b : boxes) {
            auto shape = std::make_unique<btBoxShape>(ToBt(b.halfExtents));
            auto object = std::make_unique<btCollisionObject>();
            btMatrix3x3 basis(b.axes[0].x, b.axes[1].x, b.axes[2].x, b.axes[0].y, b.axes[1].y, b.axes[2].y,
                              b.axes[0].z, b.axes[1].z, b.axes[2].z);
            object->setWorldTransform(btTransform(basis, ToBt(b.center)));
            object->setCollisionShape(shape.get());
            bullet.addCollisionObject(object.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
        bullet.updateAabbs();
        for (const auto& ray : rays) exact.push_back(Exact(ray));
    }

    Answer Exact(const PhysicsWorldImpl::RecordedRay& ray) {
        Answer a;
        bool edge = false, start = false;
        for (const shapes::WorldShape& b : boxes) {
            std::optional<double> t = shapes::ExactRayBox(b, ray.origin, ray.direction, ray.maxDistance);
            // Hard rays: those that pass this close to any box's edge, or start this close to a box.
            Vec3 d = glm::normalize(ray.direction);
            std::optional<double> fat = shapes::ExactRayBox(Grown(b, NEAR), ray.origin, d, ray.maxDistance);
            std::optional<double> thin = shapes::ExactRayBox(Grown(b, -NEAR), ray.origin, d, ray.maxDistance);
            if (fat && *fat < NEAR) start = true;
            if (fat.has_value() != thin.has_value() && (fat || thin)) edge = true;
            if (t && (!a.hit || *t < a.distance)) a = {true, *t};
        }
        nearEdge.push_back(edge);
        nearStart.push_back(start);
        return a;
    }
    static shapes::WorldShape Grown(shapes::WorldShape b, float by) {
        b.halfExtents = glm::max(b.halfExtents + Vec3(by), Vec3(0.f));
        return b;
    }

    // Casts every ray in order, opening the scopes as the game did.
    template <class F>
    void CastOurs(F&& f) const {
        int open = -1;
        for (const auto& ray : rays) {
            if (ray.scope != open) {
                if (ray.scope >= 0) {
                    const auto& s = log.scopes[static_cast<size_t>(ray.scope)];
                    world->BeginRayScope(s.mn, s.mx, s.layerMask, s.includeTriggers);
                } else {
                    world->EndRayScope();
                }
                open = ray.scope;
            }
            f(ray, Ours(ray));
        }
        world->EndRayScope();
    }
    Answer Ours(const PhysicsWorldImpl::RecordedRay& ray) const {
        RaycastHit hit;
        if (!world->Raycast(ray.origin, ray.direction, ray.maxDistance, ray.layerMask, hit)) return {};
        return {true, hit.distance};
    }
    Answer Bullet(const PhysicsWorldImpl::RecordedRay& ray) const {
        btVector3 from = ToBt(ray.origin);
        btVector3 to = ToBt(ray.origin + glm::normalize(ray.direction) * ray.maxDistance);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        bullet.rayTest(from, to, cb);
        if (!cb.hasHit()) return {};
        return {true, double(cb.m_closestHitFraction) * ray.maxDistance};
    }

    void CountWrong(benchmark::State& state, const std::vector<Answer>& answers) const {
        long wrong = 0, edge = 0, start = 0, hitOrMiss = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            const Answer& a = answers[i];
            const Answer& e = exact[i];
            if (a.hit == e.hit && (!a.hit || std::fabs(a.distance - e.distance) <= TOLERANCE)) continue;
            ++wrong;
            hitOrMiss += a.hit != e.hit;
            edge += nearEdge[i];
            start += nearStart[i];
        }
        long hard = std::count(nearEdge.begin(), nearEdge.end(), true);
        state.counters["rays"] = static_cast<double>(rays.size());
        state.counters["rays_near_edge"] = static_cast<double>(hard);
        state.counters["wrong"] = static_cast<double>(wrong);
        state.counters["wrong_hit_or_miss"] = static_cast<double>(hitOrMiss);
        state.counters["wrong_near_edge"] = static_cast<double>(edge);
        state.counters["wrong_near_start"] = static_cast<double>(start);
    }
};

ConeRays& TheRays() {
    static ConeRays* r = new ConeRays();
    return *r;
}

void BM_ConeRays(benchmark::State& state) {
    ConeRays& c = TheRays();
    long hits = 0;
    for (auto _ : state) c.CastOurs([&](const auto&, Answer a) { hits += a.hit; });
    benchmark::DoNotOptimize(hits);
    std::vector<Answer> answers;
    c.CastOurs([&](const auto&, Answer a) { answers.push_back(a); });
    c.CountWrong(state, answers);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.rays.size()));
}
BENCHMARK(BM_ConeRays)->Unit(benchmark::kMicrosecond);

// Casts every recorded ray one at a time through `cast`, then counts its wrong answers.
template <class Cast>
void CastEachRay(benchmark::State& state, ConeRays& c, Cast cast) {
    long hits = 0;
    for (auto _ : state)
        for (const auto& ray : c.rays) hits += cast(ray).hit;
    benchmark::DoNotOptimize(hits);
    std::vector<Answer> answers;
    for (const auto& ray : c.rays) answers.push_back(cast(ray));
    c.CountWrong(state, answers);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.rays.size()));
}

// The same rays with no scope: every ray walks the static tree.
void BM_ConeRaysNoScope(benchmark::State& state) {
    ConeRays& c = TheRays();
    CastEachRay(state, c, [&](const auto& ray) { return c.Ours(ray); });
}
BENCHMARK(BM_ConeRaysNoScope)->Unit(benchmark::kMicrosecond);

void BM_ConeRaysBulletDefault(benchmark::State& state) {
    ConeRays& c = TheRays();
    CastEachRay(state, c, [&](const auto& ray) { return c.Bullet(ray); });
}
BENCHMARK(BM_ConeRaysBulletDefault)->Unit(benchmark::kMicrosecond);

// Both in turn, every iteration: the ratio on the same stretch of a noisy machine.
// The median of the per-iteration ratios is reported.
void BM_ConeRaysSpeedupOverBullet(benchmark::State& state) {
    ConeRays& c = TheRays();
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    long hits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        c.CastOurs([&](const auto&, Answer a) { hits += a.hit; });
        auto t1 = Clock::now();
        for (const auto& ray : c.rays) hits += c.Bullet(ray).hit;
        auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(hits);
    std::sort(ratios.begin(), ratios.end());
    state.counters["bullet/ours"] = ratios[ratios.size() / 2];
    state.counters["bullet/ours_min"] = ratios.front();
    state.counters["bullet/ours_max"] = ratios.back();
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(c.rays.size()));
}
BENCHMARK(BM_ConeRaysSpeedupOverBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
