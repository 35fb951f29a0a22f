#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/WindFan.h"
#include "game/gameplay/Windable.h"

using namespace engine;

namespace {

// Velocities are read with play off, so the player component leaves the body to
// the wind; `isMoving` is set by hand.
class WindTest : public gameplaytest::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        gm->SetIsGameplay(false);
    }
    // A wind zone over `at` blowing along `heading` (degrees of yaw).
    GameObject* Zone(Vec3 at, Vec3 size, float heading, float strength) {
        GameObject* zone = Trigger("Wind", at, size);
        GameObject* fan = GameObject::Create("Fan", &zone->transform());
        fan->transform().SetEulerAngles({0, heading, 0});
        auto* wind = zone->AddComponent<WindFan>();
        wind->parent = fan;
        wind->strength = strength;
        return zone;
    }
    GameObject* Crate(Vec3 at) {
        GameObject* go = GameObject::Create("Crate", &stageRoot->transform());
        go->transform().SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        go->AddComponent<Rigidbody>()->useGravity = false;
        go->AddComponent<Windable>();
        return go;
    }
    // Teleports the body, lets the zones notice, then returns the velocity one
    // physics step of wind gives it from rest.
    Vec3 PushAt(GameObject* body, Vec3 at) {
        auto* rb = body->GetComponent<Rigidbody>();
        body->transform().SetPosition(at);
        Step();
        rb->SetVelocity(Vec3(0));
        Step();
        return rb->velocity() / 0.02f;  // force over mass, mass 1
    }
};

TEST_F(WindTest, AStandingPlayerIsPushedThreeTimesAsHardAsAWalkingOne) {
    Zone({0, 0, 0}, {4, 4, 4}, 90, 10);
    gameplaytest::WatchPlayer* player = MakePlayer({-10, 0, 0});
    auto* windable = player->gameObject().AddComponent<Windable>();
    Step();
    Vec3 f = PushAt(&player->gameObject(), {0, 0, 0});
    EXPECT_TRUE(windable->inWindZone);
    EXPECT_NEAR(f.x, 30, 1e-3);
    EXPECT_NEAR(f.z, 0, 1e-3);
    player->isMoving = true;
    f = PushAt(&player->gameObject(), {0, 0, 0});
    EXPECT_NEAR(f.x, 10, 1e-3);
}

TEST_F(WindTest, ABodyWithoutAPlayerGetsThePlainForce) {
    Zone({0, 0, 0}, {4, 4, 4}, 0, 10);
    GameObject* crate = Crate({-10, 0, 0});
    Step();
    Vec3 f = PushAt(crate, {0, 0, 0});
    EXPECT_NEAR(f.z, 10, 1e-3);
    f = PushAt(crate, {-10, 0, 0});
    EXPECT_NEAR(glm::length(f), 0, 1e-4);
    EXPECT_FALSE(crate->GetComponent<Windable>()->inWindZone);
}

TEST_F(WindTest, InTwoZonesTheLastEnteredBlowsUntilBothAreLeft) {
    Zone({2, 0, 0}, {4, 4, 4}, 90, 10);  // A: x 0..4, towards +x
    Zone({6, 0, 0}, {4, 4, 4}, 0, 5);    // B: x 4..8, towards +z
    GameObject* crate = Crate({-10, 0, 0});
    auto* windable = crate->GetComponent<Windable>();
    Step();
    Vec3 f = PushAt(crate, {1, 0, 0});  // A
    EXPECT_NEAR(f.x, 10, 1e-3);
    f = PushAt(crate, {4, 0, 0});  // A and B, B entered last
    EXPECT_EQ(windable->windZoneCount(), 2);
    EXPECT_NEAR(f.x, 0, 1e-3);
    EXPECT_NEAR(f.z, 5, 1e-3);
    f = PushAt(crate, {1, 0, 0});  // B left, still in A: still B's fan
    EXPECT_EQ(windable->windZoneCount(), 1);
    EXPECT_NEAR(f.x, 0, 1e-3);
    EXPECT_NEAR(f.z, 5, 1e-3);
    f = PushAt(crate, {-10, 0, 0});  // out of both
    EXPECT_FALSE(windable->inWindZone);
    EXPECT_NEAR(glm::length(f), 0, 1e-4);
}

}  // namespace
