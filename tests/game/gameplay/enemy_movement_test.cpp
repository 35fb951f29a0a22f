// Guards: the order and timing of patrol legs, standing turns, the reactions to
// being seen and bumped, and traps.
#include <gtest/gtest.h>

#include <cmath>

#include "GameplayFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"

using namespace gameplaytest;

namespace {

class GuardTest : public GameplayTest {
protected:
    EnemyMovement* guard = nullptr;
    double now = 0;

    // The cone sees nothing by itself here: tests raise isOnPov by hand.
    EnemyMovement* Guard(Vec3 position) {
        guard = MakeGuard(position, 0.f);
        return guard;
    }
    FieldOfView* fov() const { return guard->GetComponent<FieldOfView>(); }
    Animator* anim() const { return guard->gameObject().GetComponentInChildren<Animator>(); }
    bool walking() const { return anim()->GetBool("Walk"); }
    float yaw() const { return guard->transform().eulerAngles().y; }
    Vec3 position() const { return guard->transform().position(); }
    // Runs until `t` seconds after the first frame, in frames of 0.01 s.
    void RunTo(double t) {
        while (now < t - 1e-9) {
            Tick(1, 0.01);
            now += 0.01;
        }
    }
    static float Near360(float a) { return a > 359.5f ? a - 360.f : a; }
};

struct OrderCase {
    bool pingPong;
    std::vector<int> targets;
};

class PatrolOrderTest : public GuardTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PatrolOrderTest, VisitsWaypointsInOrder) {
    Guard({0, 0, 0});
    guard->destinationPoints = {Waypoint({0, 0, 0}), Waypoint({3, 0, 0}), Waypoint({3, 0, 3})};
    guard->isPingPong = GetParam().pingPong;
    guard->delay = 0.05f;
    guard->rotateDuration = 0.05f;
    guard->speedMultiplier = 10;
    std::vector<int> targets;
    for (int frame = 0; frame < 1000 && targets.size() < GetParam().targets.size(); ++frame) {
        Tick(1, 0.01);
        if (targets.empty() || targets.back() != guard->targetIndex())
            targets.push_back(guard->targetIndex());
    }
    EXPECT_EQ(targets, GetParam().targets);
}

INSTANTIATE_TEST_SUITE_P(Modes, PatrolOrderTest,
                         ::testing::Values(OrderCase{false, {1, 2, 0, 1, 2, 0}},
                                           OrderCase{true, {1, 2, 1, 0, 1, 2}}));

TEST_F(GuardTest, LegIsPauseTurnPauseWalkAndIgnoresWaypointHeights) {
    Guard({9, 9, 9});
    // The start keeps its height; the walk goes to height 0 whatever the waypoint says.
    guard->destinationPoints = {Waypoint({0, 0.5f, 0}), Waypoint({6, 3, 0.5f})};
    RunTo(0.01);
    EXPECT_EQ(position(), Vec3(0, 0.5f, 0));
    EXPECT_NEAR(guard->legDuration(), glm::distance(Vec3(0, 0.5f, 0), Vec3(6, 0, 0.5f)) / 2, 1e-5f);

    RunTo(0.25);  // first pause
    EXPECT_FALSE(walking());
    EXPECT_NEAR(Near360(yaw()), 0, 0.01f);
    RunTo(0.75);  // turning to face the leg
    EXPECT_TRUE(walking());
    EXPECT_GT(yaw(), 5.f);
    EXPECT_LT(yaw(), 85.f);
    RunTo(1.25);  // second pause, facing the waypoint, still at the start
    EXPECT_FALSE(walking());
    EXPECT_NEAR(yaw(), math::Angle(math::FORWARD, Vec3(6, 0, 0.5f)), 0.05f);
    EXPECT_EQ(position(), Vec3(0, 0.5f, 0));
    RunTo(2.5);  // walking
    EXPECT_TRUE(walking());
    float leg = guard->legDuration();
    RunTo(1.5 + leg - 0.05);
    EXPECT_TRUE(walking());
    EXPECT_LT(position().x, 6.f);
    RunTo(1.5 + leg + 0.05);
    EXPECT_FALSE(walking());
    EXPECT_NEAR(position().x, 6.f, 1e-4f);
    EXPECT_NEAR(position().y, 0.f, 1e-4f);
    EXPECT_NEAR(position().z, 0.5f, 1e-4f);
}

TEST_F(GuardTest, WaypointHeadingsTurnOrPass) {
    Guard({0, 0, 0});
    guard->destinationPoints = {Waypoint({0, 0, 0}), Waypoint({6, 0, 0})};
    guard->turnAngles = {-1, 0};  // pass by the first, face +z at the second
    RunTo(4.45);                  // nearly at the second (1.5 s of pauses and turn, 3 s of walk)
    EXPECT_NEAR(yaw(), 90.f, 0.05f);
    RunTo(5.1);  // the turn at the waypoint, with no pause before it
    EXPECT_NEAR(Near360(yaw()), 0.f, 0.05f);
    EXPECT_FALSE(walking());
    RunTo(9.55);  // back at the first, whose heading is -1: no turn, the next leg's pause
    EXPECT_NEAR(position().x, 0.f, 1e-4f);
    EXPECT_NEAR(yaw(), 270.f, 0.05f);
    RunTo(9.95);
    EXPECT_NEAR(yaw(), 270.f, 0.05f);
}

TEST_F(GuardTest, StandingGuardTurnsThroughItsHeadingsWalkingOnlyWhileTurning) {
    Guard({0, 0, 0});
    guard->turnAngles = {0, 90, 180};
    RunTo(0.01);
    EXPECT_TRUE(guard->standingStill());
    RunTo(0.25);
    EXPECT_FALSE(walking());
    RunTo(0.75);
    EXPECT_TRUE(walking());
    const float expected[] = {90, 180, 0, 90};
    for (int turn = 0; turn < 4; ++turn) {
        RunTo(1.05 + turn);  // each turn ends a second after the last: pause 0.5, turn 0.5
        EXPECT_FALSE(walking()) << "turn " << turn;
        EXPECT_NEAR(Near360(yaw()), expected[turn], 0.05f) << "turn " << turn;
    }
    EXPECT_EQ(position(), Vec3(0));
}

TEST_F(GuardTest, SeenReactsOnceAndNeverPatrolsAgain) {
    WatchPlayer* player = MakePlayer({0, 0, 5});
    Guard({0, 0, 0});
    guard->destinationPoints = {Waypoint({0, 0, 0}), Waypoint({6, 0, 0})};
    RunTo(2.0);  // walking towards +x
    fov()->isOnPov = true;
    RunTo(2.3);
    EXPECT_TRUE(anim()->GetBool("Catch"));
    Vec3 caughtAt = position();
    // Faces the player (at 0, 0, 5) from where it stopped.
    float facing = std::atan2(0 - caughtAt.x, 5 - caughtAt.z) * math::RAD2DEG + 360.f;
    EXPECT_GT(caughtAt.x, 0.5f);
    EXPECT_NEAR(yaw(), facing, 0.05f);

    player->transform().SetPosition({-5, 0, 0});
    fov()->isOnPov = true;
    RunTo(3.0);
    EXPECT_NEAR(yaw(), facing, 0.05f);  // the second sighting changes nothing
    RunTo(12.0);
    EXPECT_EQ(position(), caughtAt);
    EXPECT_EQ(Tween::Count(guard->transform()), 0);
}

TEST_F(GuardTest, BumpedTurnsToThePlayerEveryTime) {
    gm->SetIsGameplay(false);  // the player is pushed by hand here
    WatchPlayer* player = MakePlayer({3, 0, 0});
    Guard({0, 0, 0});
    guard->destinationPoints = {Waypoint({0, 0, 0}), Waypoint({0, 0, -8})};
    player->rb->SetVelocity({-4, 0, 0});
    RunTo(1.0);
    EXPECT_TRUE(anim()->GetBool("Catch"));
    EXPECT_NEAR(yaw(), 90.f, 1.f);  // towards +x, where the player came from

    player->rb->SetVelocity({0, 0, 0});
    player->transform().SetPosition({0, 0, 3});
    RunTo(1.5);
    player->rb->SetVelocity({0, 0, -4});
    RunTo(2.5);
    EXPECT_NEAR(Near360(yaw()), 0.f, 1.f);  // and again, towards +z
    EXPECT_EQ(position(), Vec3(0));         // no patrol after a bump
}

TEST_F(GuardTest, TrapStopsAStandingGuardForGoodAndFlashesTheIcon) {
    Guard({0, 0, 0});
    guard->turnAngles = {0, 90};
    guard->rotateDuration = 1.f;
    GameObject* trap = Wall({10, 0, 0}, Vec3(1));
    trap->tag = "Trap";
    trap->layer = 0;
    RunTo(1.0);  // half way through the first turn
    trap->transform().SetPosition({0, 0.5f, 0});
    RunTo(1.05);
    float stoppedAt = yaw();
    EXPECT_GT(stoppedAt, 20.f);
    EXPECT_LT(stoppedAt, 70.f);
    EXPECT_TRUE(guard->trapIcon->activeSelf());
    EXPECT_EQ(guard->trapSpriteRenderer->color.a, 1.f);
    RunTo(1.9);
    EXPECT_TRUE(guard->trapIcon->activeSelf());
    EXPECT_NEAR(guard->trapIcon->transform().localScale().x, 0.2f, 1e-4f);  // sprung back after the punch
    RunTo(2.2);
    EXPECT_FALSE(guard->trapIcon->activeSelf());
    RunTo(6.0);
    EXPECT_NEAR(yaw(), stoppedAt, 0.05f);
}

TEST_F(GuardTest, PatrollingGuardWalksOverTraps) {
    Guard({0, 0, 0});
    guard->destinationPoints = {Waypoint({0, 0, 0}), Waypoint({6, 0, 0})};
    GameObject* trap = Wall({0, 0.5f, 0}, Vec3(1));
    trap->tag = "Trap";
    trap->layer = 0;
    RunTo(2.5);
    EXPECT_GT(position().x, 1.f);
    EXPECT_FALSE(guard->trapIcon->activeSelf());
}

}  // namespace
