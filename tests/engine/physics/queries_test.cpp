#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

constexpr int WALLS = 9, PLAYER = 8, GROUND = 12;

class Queries : public PhysicsTest {};

TEST_F(Queries, RaysAreBlockedOnlyByMaskedLayersAndReportTheClosestHit) {
    Box("Near", {2, 1, 0}, Vec3(1), false, 0);
    Box("Wall", {4, 1, 0}, Vec3(1, 2, 4), false, WALLS);
    Box("Far", {6, 1, 0}, Vec3(1), false, WALLS);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, Physics::LayerMask(WALLS), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {2, 0, 0}, 10, Physics::ALL_LAYERS, hit));  // any length
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 3.4f, Physics::LayerMask(WALLS), hit));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, Physics::LayerMask(PLAYER), hit));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {-1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
    // A layer changed by code counts from the next step.
    GameObject* wall = scene().Find("Wall");
    wall->layer = PLAYER;
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, Physics::LayerMask(WALLS), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
    // Degenerate input finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_FALSE(Physics::Raycast({std::nanf(""), 1, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
}

TEST_F(Queries, RaysHitEachShapeAtItsSurfaceAndSkipTheOneTheyStartIn) {
    GameObject* eye = GameObject::Create("Guard");
    eye->transform().SetPosition({0, 1, 0});
    eye->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, around the ray's origin
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 1, 5});
    ball->AddComponent<SphereCollider>()->radius = 1;
    GameObject* pill = GameObject::Create("Pill");
    pill->transform().SetPosition({0, 1, -5});
    pill->transform().SetRotation(math::Euler(90, 0, 0));  // lying along z
    pill->AddComponent<CapsuleCollider>();
    GameObject* turned = Box("Turned", {5, 1, 0});
    turned->transform().SetRotation(math::Euler(0, 45, 0));
    RaycastHit hit;
    struct Case {
        Vec3 dir;
        const char* name;
        float distance;
    } cases[] = {
        {{0, 0, 1}, "Ball", 4.f},
        {{0, 0, -1}, "Pill", 4.f},  // its cap, 1 unit from its centre
        {{1, 0, 0}, "Turned", 5.f - std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, c.dir, 10, Physics::ALL_LAYERS, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    }
    // From outside, the guard's capsule is hit on its side.
    ASSERT_TRUE(Physics::Raycast({-3, 1.5f, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Guard");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(Queries, TriggersAreSkippedUnlessAskedFor) {
    Box("Zone", {3, 1, 0}, Vec3(1), true);
    Box("Wall", {6, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit, true));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({3, 1, 0}, 1, Physics::ALL_LAYERS, found), 0);
    EXPECT_EQ(Physics::OverlapSphere({3, 1, 0}, 1, Physics::ALL_LAYERS, found, true), 1);
}

TEST_F(Queries, SphereOverlapKeepsMaskedLayersInTheOrderCollidersEnteredTheWorld) {
    GameObject* c = Box("C", {0, 0, 2}, Vec3(1), false, PLAYER);
    Box("Wall", {1, 0, 0}, Vec3(1), false, WALLS);
    GameObject* a = Box("A", {-2, 0, 0}, Vec3(1), false, PLAYER);
    Box("Far", {0, 0, 10}, Vec3(1), false, PLAYER);
    GameObject* body = Player("Body", {0, -1, -2.2f});
    body->layer = PLAYER;
    body->GetComponent<Rigidbody>()->useGravity = false;
    Box("Edge", {3.5f, 0, 0}, Vec3(1), false, PLAYER);  // its face at x = 3: just touching
    Step();
    std::vector<Collider*> found;
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* col : found) n.push_back(col->gameObject().name);
        return n;
    };
    Physics::OverlapSphere({0, 0, 0}, 3, Physics::LayerMask(PLAYER), found);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "Body", "Edge"}));
    // Moving things about reshapes Bullet's trees; the order stays.
    a->transform().SetPosition({-1, 0, 0});
    c->transform().SetPosition({0, 0, 1});
    Step();
    Physics::OverlapSphere({0, 0, 0}, 3, Physics::LayerMask(PLAYER) | Physics::LayerMask(WALLS), found);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "Wall", "A", "Body", "Edge"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, Physics::LayerMask(GROUND), found), 0);
}

TEST_F(Queries, NoWorldMeansNoHits) {
    engine.SetPhysics(nullptr);
    RaycastHit hit;
    std::vector<Collider*> found{nullptr};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, Physics::ALL_LAYERS, found), 0);
    EXPECT_TRUE(found.empty());
    // The first physics component installs a world.
    Box("Wall", {2, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::ALL_LAYERS, hit));
}

}  // namespace
}  // namespace physicstest
