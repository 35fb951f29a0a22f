#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

class Bodies : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::CreateGround();
    }
};

TEST_F(Bodies, ABodyFallsAndRestsOnTheGroundWithOneCollisionEnter) {
    std::vector<std::string> events;
    GameObject* p = Player("Player", {0, 3, 0});
    Log(p, events);
    RunFor(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"hit Ground"}));  // resting contact does not flicker
    EXPECT_NEAR(p->transform().position().y, 0.f, 0.02f);
    EXPECT_NEAR(p->GetComponent<Rigidbody>()->velocity().y, 0.f, 0.05f);
}

TEST_F(Bodies, VelocityWritesOfTheHorizontalPartKeepTheFall) {
    GameObject* p = Player("Player", {0, 20, 0});
    auto* rb = p->GetComponent<Rigidbody>();
    Step(10);
    float vy = rb->velocity().y;
    ASSERT_LT(vy, -1.f);
    // What the player controller does every frame.
    rb->SetVelocity({3, rb->velocity().y, 0});
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
    Step();
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, vy - 9.81f * 0.02f, 1e-3f);
    rb->SetVelocity({0, rb->velocity().y, 0});  // stick centred: stops at once, still falling
    Step();
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-4f);
    EXPECT_LT(rb->velocity().y, vy);
}

TEST_F(Bodies, WalkingAtASetSpeedCoversTheDistanceAndDoesNotTopple) {
    GameObject* p = Player("Player", {0, 0, 0});
    auto* rb = p->GetComponent<Rigidbody>();
    Step(10);
    for (int i = 0; i < 50; ++i) {  // one second at 5 units per second
        rb->SetVelocity({5, rb->velocity().y, 0});
        Step();
    }
    EXPECT_NEAR(p->transform().position().x, 5.f, 0.15f);
    EXPECT_NEAR(math::Angle(p->transform().rotation(), Quat(1, 0, 0, 0)), 0.f, 0.01f);
}

TEST_F(Bodies, ContinuousForceIsScaledByTheStepAndTheMass) {
    GameObject* crate = Box("Crate", {0, 5, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    Step();
    for (int i = 0; i < 50; ++i) {  // one second of 10 units of force: dv = 10 / 2 * 1
        rb->AddForce({10, 0, 0});
        Step();
    }
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-3f);
    Step(5);  // forces do not linger
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, 5.f, 1e-4f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0});
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
    Step(5);
    for (int i = 0; i < 150; ++i) {  // 3 s at 1 unit per second, moved by code
        pusher->transform().SetPosition({-2 + 0.02f * (i + 1), 0.5f, 0});
        Step();
    }
    float pusherX = pusher->transform().position().x;
    EXPECT_FLOAT_EQ(pusherX, 1.f);
    // The crate was shoved ahead, touching or nearly touching the pusher's face.
    EXPECT_GT(crate->transform().position().x, pusherX + 0.95f);
    EXPECT_LT(crate->transform().position().x, pusherX + 1.3f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, KinematicGuardBumpingTheDynamicPlayerReportsOneCollisionEnterToEach) {
    std::vector<std::string> guardEvents, playerEvents;
    GameObject* player = Player("Player", {0, 0, 0});
    GameObject* guard = Player("Guard", {-3, 0, 0}, true);
    guard->tag = "Enemy";
    Log(player, playerEvents);
    Log(guard, guardEvents);
    Step(5);
    playerEvents.clear();  // the player's landing on the ground
    for (int i = 0; i < 100; ++i) {
        guard->transform().SetPosition({-3 + 0.04f * (i + 1), 0, 0});
        Step();
    }
    // The shove may lift the player off the ground and land it again; that is the
    // ground's business.
    std::erase(playerEvents, "hit Ground");
    EXPECT_EQ(guardEvents, (std::vector<std::string>{"hit Player"}));
    EXPECT_EQ(playerEvents, (std::vector<std::string>{"hit Guard"}));
}

TEST_F(Bodies, ATransformWriteTeleportsADynamicBody) {
    GameObject* p = Player("Player", {0, 0, 0});
    Step(5);
    p->transform().SetPosition({10, 0, 3});
    Step();
    EXPECT_NEAR(p->transform().position().x, 10.f, 1e-3f);
    EXPECT_NEAR(p->transform().position().z, 3.f, 1e-3f);
}

TEST_F(Bodies, BadInputIsRefusedWithOneWarningAndTheLastGoodStateKept) {
    GameObject* p = Player("Player", {0, 0, 0});
    auto* rb = p->GetComponent<Rigidbody>();
    Step(5);
    rb->SetVelocity({1, 0, 0});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    rb->SetVelocity({nan, 0, 0});
    rb->SetVelocity({0, inf, 0});
    rb->AddForce({0, nan, 0});
    rb->SetAngularVelocity({inf, 0, 0});
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
    p->transform().SetPosition({nan, 0, 0});
    Step();
    EXPECT_TRUE(math::IsFinite(p->transform().position()));  // the body's pose was written back
    rb->mass = -1;
    Step();
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Player"), 1);
    EXPECT_TRUE(math::IsFinite(p->transform().position()));
    EXPECT_GT(p->transform().position().x, 0.f);  // still moving on its last good velocity
}

TEST_F(Bodies, BadColliderSizesAreRefusedOncePerObject) {
    GameObject* flat = Box("Flat", {0, 1, 0}, Vec3(1, 0, 1));
    auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->radius = -1;
    Step();
    ball->radius = std::nanf("");
    Step();
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Flat"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Ball"), 1);
    EXPECT_EQ(world->colliderCount(), 1);  // the ground; neither bad one is in the world
    // A good box that then goes bad keeps its last good shape.
    flat->GetComponent<BoxCollider>()->size = Vec3(2);
    Step();
    flat->GetComponent<BoxCollider>()->size = Vec3(2, -1, 2);
    Step();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.point.y, 2.f, 1e-4f);
}

TEST_F(Bodies, ABodyFallingOffTheStageIsReportedOnce) {
    GameObject* p = Player("Faller", {600, 5, 0});  // beyond the ground's edge
    RunFor(5.0);
    EXPECT_LT(p->transform().position().y, PhysicsWorld::FALL_REPORT_HEIGHT);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "fell below the stage"), 1);
}

TEST_F(Bodies, InterpolationDrawsBetweenTheLastTwoStepsAndLeavesTheTransformAlone) {
    GameObject* p = Player("Player", {0, 0, 0});
    auto* rb = p->GetComponent<Rigidbody>();
    rb->interpolate = true;
    Step(10);
    rb->SetVelocity({6, 0, 0});
    Step(2);
    float x0 = p->transform().position().x;
    rb->SetVelocity({6, rb->velocity().y, 0});
    Step();
    float x1 = p->transform().position().x;
    ASSERT_NEAR(x1 - x0, 0.12f, 0.01f);
    Vec3 pos;
    Quat rot;
    ASSERT_TRUE(Physics::RenderPose(p->transform(), pos, rot));
    EXPECT_NEAR(pos.x, x0, 1e-5f);  // the accumulator is empty: the previous step
    engine.Tick(0.01);              // half a step: no step runs, half way between the two
    ASSERT_TRUE(Physics::RenderPose(p->transform(), pos, rot));
    EXPECT_NEAR(pos.x, (x0 + x1) / 2, 1e-4f);
    EXPECT_FLOAT_EQ(p->transform().position().x, x1);
    // A child (the model) is drawn with its body.
    GameObject* model = GameObject::Create("Model", &p->transform());
    model->transform().SetLocalPosition({0, 1, 0});
    Mat4 m = Physics::RenderMatrix(model->transform());
    EXPECT_NEAR(m[3].x, (x0 + x1) / 2, 1e-4f);
    EXPECT_NEAR(m[3].y, p->transform().position().y + 1, 1e-4f);
    // Turning by code (the controller's heading) draws the new heading at once and
    // keeps the position smooth.
    p->transform().SetRotation(math::Euler(0, 90, 0));
    ASSERT_TRUE(Physics::RenderPose(p->transform(), pos, rot));
    EXPECT_NEAR(pos.x, (x0 + x1) / 2, 1e-4f);
    EXPECT_NEAR(math::Angle(rot, math::Euler(0, 90, 0)), 0.f, 0.01f);
    // A teleport is drawn where it lands, not on the way there.
    p->transform().SetPosition({20, 0, 0});
    ASSERT_TRUE(Physics::RenderPose(p->transform(), pos, rot));
    EXPECT_FLOAT_EQ(pos.x, 20.f);
    Step();
    engine.Tick(0.01);
    ASSERT_TRUE(Physics::RenderPose(p->transform(), pos, rot));
    EXPECT_GT(pos.x, 19.99f);
    EXPECT_LT(pos.x, 20.2f);
    // Bodies not marked are drawn where they are.
    GameObject* crate = Box("Crate", {3, 0.5f, 3});
    crate->AddComponent<Rigidbody>();
    EXPECT_FALSE(Physics::RenderPose(crate->transform(), pos, rot));
}

}  // namespace
}  // namespace physicstest
