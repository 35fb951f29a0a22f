#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

class Triggers : public PhysicsTest {
protected:
    std::vector<std::string> bodyEvents, zoneEvents;
    GameObject* walker = nullptr;

    // A kinematic sphere on a straight path along x, moved by code like a tween would.
    void MakeWalker(float x) {
        walker = GameObject::Create("Walker");
        walker->transform().SetPosition({x, 0.5f, 0});
        walker->AddComponent<SphereCollider>()->radius = 0.5f;
        walker->AddComponent<Rigidbody>()->isKinematic = true;
        Log(walker, bodyEvents);
    }
    void WalkTo(float x) { walker->transform().SetPosition({x, 0.5f, 0}); }
};

TEST_F(Triggers, WalkingThroughGivesOneEnterAndOneExitOnBothSidesAtTheExactStep) {
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, Vec3(2), true);
    Log(zone, zoneEvents);
    MakeWalker(-3);
    Step();
    // Zone spans x in [-1, 1], the ball reaches 0.5 either side of its centre.
    const float path[] = {-2.2f, -1.6f, -1.5f, -1.f, 0.f, 1.f, 1.5f, 1.51f, 2.f, 3.f};
    std::vector<std::string> perStep;
    for (float x : path) {
        WalkTo(x);
        size_t before = bodyEvents.size();
        Step();
        perStep.push_back(bodyEvents.size() > before ? bodyEvents.back() : "-");
    }
    EXPECT_EQ(perStep,
              (std::vector<std::string>{"-", "-", "enter Zone", "-", "-", "-", "-", "exit Zone", "-", "-"}));
    EXPECT_EQ(zoneEvents, (std::vector<std::string>{"enter Walker", "exit Walker"}));
    Step(20);  // resting outside: nothing more
    EXPECT_EQ(bodyEvents.size(), 2u);
}

TEST_F(Triggers, DynamicBodyFallingThroughAZoneEntersAndLeaves) {
    GameObject* zone = Box("Zone", {0, 5, 0}, Vec3(4, 1, 4), true);
    Log(zone, zoneEvents);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 8, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>();
    Log(ball, bodyEvents);
    RunFor(2.0);
    EXPECT_EQ(zoneEvents, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(Triggers, TwoOverlappingZonesAreTrackedApart) {
    Box("A", {0, 0.5f, 0}, Vec3(2), true);
    Box("B", {1.5f, 0.5f, 0}, Vec3(2), true);  // A: x in [-1, 1], B: [0.5, 2.5]
    MakeWalker(-3);
    Step();
    for (float x = -3; x <= 5; x += 0.25f) {
        WalkTo(x);
        Step();
    }
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter A", "enter B", "exit A", "exit B"}));
}

TEST_F(Triggers, StaticZonesAndStaticSolidsWithoutABodyReportNothing) {
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, Vec3(2), true);
    Log(zone, zoneEvents);
    Box("Wall", {0.5f, 0.5f, 0});
    Box("Other", {0, 0.5f, 0.5f}, Vec3(1), true);
    Step(5);
    EXPECT_TRUE(zoneEvents.empty());
}

TEST_F(Triggers, DeactivationInsideEndsTheContactSilentlyAndReactivationEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, Vec3(2), true);
    Log(zone, zoneEvents);
    MakeWalker(0);
    Step();
    ASSERT_EQ(bodyEvents, (std::vector<std::string>{"enter Zone"}));
    walker->SetActive(false);
    Step(3);
    EXPECT_EQ(zoneEvents, (std::vector<std::string>{"enter Walker"}));
    walker->SetActive(true);
    Step();
    EXPECT_EQ(zoneEvents, (std::vector<std::string>{"enter Walker", "enter Walker"}));
    zone->SetActive(false);  // the other side going away is silent too
    Step(2);
    zone->SetActive(true);
    Step();
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter Zone", "enter Zone", "enter Zone"}));
    EXPECT_EQ(std::count(zoneEvents.begin(), zoneEvents.end(), "exit Walker"), 0);
}

// A coin hides itself (or is destroyed) from inside its own enter: the player must
// not hear of it again, and nothing may touch the gone object.
struct HideOnEnter : Component {
    bool destroy = false;
    void OnTriggerEnter(Collider&) override {
        if (destroy)
            engine::Destroy(&gameObject());
        else
            gameObject().SetActive(false);
    }
};

TEST_F(Triggers, ObjectsSwitchedOffOrDestroyedByAHandlerGetNoStrayEvents) {
    for (bool destroy : {false, true}) {
        bodyEvents.clear();
        const std::string name = destroy ? "Gem" : "Coin";
        GameObject* coin = Box(name, {0, 0.5f, 0}, Vec3(1), true);
        coin->AddComponent<HideOnEnter>()->destroy = destroy;
        if (!walker) MakeWalker(-3);
        WalkTo(-3);
        Step();
        WalkTo(0);
        Step();
        WalkTo(-3);
        Step(3);
        EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter " + name})) << destroy;
    }
    EXPECT_EQ(world->colliderCount(), 1);  // only the walker is left
}

TEST_F(Triggers, DestroyedBeforeTheStepIsOutOfTheWorldAtOnce) {
    MakeWalker(-3);
    Step();
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, Vec3(2), true);
    Step();
    // Destroyed now; its OnDisable only runs at the end of the frame, after the step.
    engine::Destroy(zone);
    WalkTo(0);
    world->Step(0.02f);
    EXPECT_TRUE(bodyEvents.empty());
    Step(2);
    EXPECT_TRUE(bodyEvents.empty());
}

TEST_F(Triggers, AnObjectAppearingInsideGetsItsEnterAtTheNextStep) {
    Box("Zone", {0, 0.5f, 0}, Vec3(2), true);
    Step();
    MakeWalker(0.2f);
    EXPECT_TRUE(bodyEvents.empty());
    world->Step(0.02f);
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter Zone"}));
}

TEST_F(Triggers, AStaticZoneMovedByCodeMovesAtTheNextStep) {
    GameObject* zone = Box("Trap", {0, -3, 0}, Vec3(2), true);
    MakeWalker(0);
    Step(2);
    EXPECT_TRUE(bodyEvents.empty());
    zone->transform().SetPosition({0, 0, 0});  // raised by its button
    Step();
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter Trap"}));
}

TEST_F(Triggers, TriggerOnAKinematicBodyMeetsStaticSolids) {
    // A guard's trap sensor is a trigger on its own kinematic body.
    GameObject* guard = GameObject::Create("Guard");
    guard->transform().SetPosition({-3, 0.5f, 0});
    guard->AddComponent<SphereCollider>()->isTrigger = true;
    guard->AddComponent<Rigidbody>()->isKinematic = true;
    Log(guard, bodyEvents);
    Box("Trap", {0, 0.5f, 0});
    Step();
    guard->transform().SetPosition({0, 0.5f, 0});
    Step();
    EXPECT_EQ(bodyEvents, (std::vector<std::string>{"enter Trap"}));
}

}  // namespace
}  // namespace physicstest
