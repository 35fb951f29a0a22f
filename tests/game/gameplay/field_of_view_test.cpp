// The vision cone: what it sees and when, and the fan it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "GameplayFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"

using namespace gameplaytest;

namespace {

class ConeTest : public GameplayTest {
protected:
    FieldOfView* Cone(Vec3 position, float yaw = 0, float viewAngle = 90.f) {
        EnemyMovement* guard = MakeGuard(position, 5.f, viewAngle);
        guard->transform().SetRotation(math::Euler(0, yaw, 0));
        return guard->GetComponent<FieldOfView>();
    }
    static const Mesh& MeshOf(const FieldOfView* fov) { return *fov->mesh(); }
    // Triangles that face up under the engine's clockwise-front rule.
    static int UpwardTriangles(const Mesh& m) {
        int n = 0;
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
            n += glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]).y > 0;
        return n;
    }
};

TEST_F(ConeTest, NinetyDegreesAtHalfARayPerDegreeIsFortySixRays) {
    // Turned and moved: the mesh stays in the cone's own space.
    FieldOfView* fov = Cone({3, 1, -2}, 30);
    Tick();
    const Mesh& m = MeshOf(fov);
    EXPECT_EQ(m.name, "View Mesh");
    ASSERT_EQ(m.vertexCount(), 47);
    EXPECT_EQ(m.indices().size(), 45u * 3);
    EXPECT_EQ(UpwardTriangles(m), 45);
    EXPECT_EQ(m.vertices()[0], Vec3(0));
    // Ray k at -45 + 2k degrees from the facing, each the full radius with nothing in the way.
    for (int k = 0; k <= 45; ++k) {
        float a = (-45.f + 2.f * static_cast<float>(k)) * math::DEG2RAD;
        Vec3 v = m.vertices()[static_cast<size_t>(k) + 1];
        EXPECT_NEAR(v.x, 5 * std::sin(a), 1e-3f) << k;
        EXPECT_NEAR(v.y, 0, 1e-4f) << k;
        EXPECT_NEAR(v.z, 5 * std::cos(a), 1e-3f) << k;
    }
    EXPECT_EQ(fov->viewMeshFilter->mesh, fov->mesh());
}

TEST_F(ConeTest, WallsShortenTheFanNeverBeyondTheRadius) {
    Wall({0, 0, 3.5f}, {3, 3, 1});  // near face at z = 3, 1.5 each side of the facing
    FieldOfView* fov = Cone({0, 0, 0});
    Step();
    const auto& v = MeshOf(fov).vertices();
    // Rays run at odd degrees (-45 + 2k): the two nearest the facing are at -1 and 1.
    EXPECT_NEAR(glm::length(v[23]), 3.f / std::cos(math::DEG2RAD), 1e-3f);
    int clipped = 0;
    for (size_t k = 1; k < v.size(); ++k) {
        EXPECT_LE(glm::length(v[k]), 5.f + 1e-3f);
        clipped += glm::length(v[k]) < 4.99f;
    }
    // Rays within atan(1.5 / 3) = 26.6 degrees of the facing meet the wall: -25 to 25.
    EXPECT_EQ(clipped, 26);
}

TEST_F(ConeTest, TooFewRaysDrawNoCone) {
    FieldOfView* fov = Cone({0, 0, 0}, 0, 0.8f);  // 0.8 x 0.5 rounds to no step
    Tick(3);
    EXPECT_EQ(MeshOf(fov).vertexCount(), 0);
}

struct SightCase {
    const char* name;
    Vec3 player;
    float viewAngle;
    bool wall;  // a wall across the facing at z = 2
    bool seen;
};

class SightTest : public ConeTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, SeesWhatIsInsideTheOpeningAndInReach) {
    const SightCase& c = GetParam();
    gm->SetIsGameplay(false);  // no ground clamp: the player stays where it is put
    if (c.wall) Wall({0, 0, 2.5f}, {6, 6, 1});
    WatchPlayer* player = MakePlayer(c.player);
    FieldOfView* fov = Cone({0, 0, 0}, 0, c.viewAngle);
    RunFor(0.15, 0.01);
    EXPECT_FALSE(fov->isOnPov);  // the first search comes 0.2 s after the first frame
    RunFor(0.1, 0.01);
    EXPECT_EQ(fov->isOnPov, c.seen);
    EXPECT_EQ(player->gameOvers, c.seen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Places, SightTest,
                         ::testing::Values(SightCase{"Ahead", {0, 0, 3}, 90, false, true},
                                           SightCase{"BeyondTheRadius", {0, 0, 6}, 90, false, false},
                                           SightCase{"BehindAWall", {0, 0, 4}, 90, true, false},
                                           SightCase{"Behind", {0, 0, -3}, 90, false, false},
                                           // The angle is taken in 3D from the eye to the pivot.
                                           SightCase{"AboveWithinTheAngle", {0, 2, 3}, 90, false, true},
                                           SightCase{"BelowWithinTheAngle", {0, -2, 3}, 90, false, true},
                                           SightCase{
                                               "AboveOutsideTheAngle", {0, 3.5f, 2.5f}, 90, false, false},
                                           // Exactly on the edge of the opening is outside it.
                                           SightCase{"OnTheEdge", {3, 0, 0}, 180, false, false},
                                           SightCase{"JustInside", {3, 0, 0.1f}, 180, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConeTest, EveryTargetSeenCallsGameOverEverySearch) {
    WatchPlayer* player = MakePlayer({0, 0, 3});
    GameObject* second = GameObject::Create("Second");
    second->layer = PLAYER_LAYER;
    second->transform().SetPosition({1, 0, 3});
    second->AddComponent<CapsuleCollider>();
    Cone({0, 0, 0});
    RunFor(0.25, 0.01);
    EXPECT_EQ(player->gameOvers, 2);  // one search, two targets
    RunFor(0.8, 0.01);
    EXPECT_EQ(player->gameOvers, 10);  // every 0.2 s while they stay in view
    EXPECT_EQ(CountStates(UISTATE::LOSE), 1);
}

TEST_F(ConeTest, PausedTheSearchStopsButTheConeIsStillDrawn) {
    WatchPlayer* player = MakePlayer({2, 0, 0});
    Wall({3.5f, 0, 0}, {1, 3, 20});  // face at x = 3
    FieldOfView* fov = Cone({0, 0, 0}, 0);
    Step();  // the wall enters the world
    Time::SetTimeScale(0);
    uint32_t version = MeshOf(fov).version();
    fov->transform().SetRotation(math::Euler(0, 90, 0));  // now facing the player and the wall
    RunFor(2.0, 0.01);
    EXPECT_FALSE(fov->isOnPov);
    EXPECT_EQ(player->gameOvers, 0);
    EXPECT_NE(MeshOf(fov).version(), version);
    // Clipped by the wall it now faces.
    EXPECT_NEAR(glm::length(MeshOf(fov).vertices()[23]), 3.f / std::cos(math::DEG2RAD), 1e-3f);

    Time::SetTimeScale(1);
    RunFor(0.25, 0.01);
    EXPECT_TRUE(fov->isOnPov);
    EXPECT_EQ(player->gameOvers, 1);
}

TEST_F(ConeTest, SeeingTurnsTheConeToAPulsingAlarmAndBack) {
    WatchPlayer* player = MakePlayer({0, 0, 3});
    FieldOfView* fov = Cone({0, 0, 0});
    auto* renderer = fov->viewMeshFilter->GetComponent<MeshRenderer>();
    Tick();
    const Color rest = renderer->material()->color;
    RunFor(0.25, 0.01);
    ASSERT_TRUE(fov->isOnPov);
    float lo = 1, hi = 0;
    for (int i = 0; i < 30; ++i) {
        Tick(1, 0.01);
        const Color c = renderer->material()->color;
        EXPECT_EQ(c.r, fov->alertColor.r);
        EXPECT_EQ(c.g, fov->alertColor.g);
        lo = std::min(lo, c.a);
        hi = std::max(hi, c.a);
    }
    EXPECT_GT(hi - lo, 0.2f);  // the opacity pulses, so the alarm is not colour alone
    EXPECT_LE(hi, fov->alertColor.a + 1e-5f);

    player->transform().SetPosition({0, 0, -4});
    RunFor(0.3, 0.01);
    EXPECT_FALSE(fov->isOnPov);
    EXPECT_EQ(renderer->material()->color, rest);
}

}  // namespace
