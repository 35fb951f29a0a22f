// The real pieces together in a physics world: what their colliders, tags,
// layers and heights are for (a guard sees the player's piece but not through a
// wall piece, a raised cage stops a standing guard, a pushed crate presses a
// button, a fan blows a crate along).
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/EscapeButton.h"
#include "game/gameplay/FieldOfView.h"
#include "game/stage/WallRect.h"

using namespace engine;

namespace {

class PiecesTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        engine.headless = true;
        engine.SetPhysics(std::make_unique<PhysicsWorld>());
        // Pieces reach the managers; a screen manager's first frame would boot the game.
        GameObject::Create("UIManager")->AddComponent<UIManager>()->SetEnabled(false);
        Place("Prefabs/Pieces/Floor", {0, 0, 0});
    }
    GameObject* Place(const std::string& piece, Vec3 position, float yaw = 0) {
        const auto* t = AssetStore::Load<ObjectTemplate>(piece);
        if (!t) return nullptr;
        GameObject* go = Instantiate(*t);
        if (go) {
            go->transform().SetPosition(position);
            go->transform().SetEulerAngles({0, yaw, 0});
        }
        return go;
    }
    GameObject* Wall(Vec4 rect) {
        GameObject* w = Place("Prefabs/Pieces/Wall", {0, 0, 0});
        // Placed by hand after its Awake: set the box the rectangle stands for.
        auto* r = w->GetComponent<WallRect>();
        r->rect = rect;
        w->transform().SetLocalPosition(r->Centre());
        w->transform().SetLocalScale(r->Size());
        return w;
    }
};

TEST_F(PiecesTest, AGuardSeesThePlayerInFrontButNotThroughAWall) {
    struct Case {
        Vec3 player;
        bool wall;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 1.0f}, false, true},  // right in front: its feet are inside the opening
        {{0.8f, 0, 3.0f}, false, true}, {{0, 0, 3.0f}, true, false},  // a wall between
        {{0, 0, -2.0f}, false, false},                                // behind
        {{0, 0, 4.6f}, false, false},                                 // beyond its reach of 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.player.x << ", " << c.player.z << (c.wall ? " behind a wall" : ""));
        GameObject* guard = Place("Prefabs/Pieces/Guard", {0, 0, 0});
        ASSERT_NE(guard, nullptr);
        GameObject* player = Place("Prefabs/Pieces/Player", c.player);
        GameObject* wall = c.wall ? Wall({-2, 1.8f, 2, 2.2f}) : nullptr;
        RunFor(0.5);
        auto* fov = guard->GetComponentInChildren<FieldOfView>();
        EXPECT_EQ(fov->isOnPov, c.seen);
        Destroy(guard);
        Destroy(player);
        if (wall) Destroy(wall);
        Tick();
    }
}

TEST_F(PiecesTest, ARaisedCageStopsTheStandingGuardInside) {
    GameObject* guard = Place("Prefabs/Pieces/StandingGuard", {1, 0, 1});
    GameObject* trap = Place("Prefabs/Pieces/Trap", {1, 0, 1});
    ASSERT_TRUE(guard && trap);
    auto* movement = guard->GetComponent<EnemyMovement>();
    RunFor(0.5);
    EXPECT_FALSE(movement->trapIcon->activeSelf()) << "a lowered cage is under the floor";

    // What the trap button's tween does, at once.
    Transform* cage = trap->transform().Find("Cage");
    cage->SetPosition({1, 0, 1});
    RunFor(0.2);
    EXPECT_TRUE(movement->trapIcon->activeSelf());
    float heading = guard->transform().eulerAngles().y;
    RunFor(4);
    EXPECT_NEAR(guard->transform().eulerAngles().y, heading, 0.01f) << "a trapped guard turns no more";
}

TEST_F(PiecesTest, APushedCratePressesAKeyButton) {
    GameObject* button = Place("Prefabs/Pieces/KeyButton", {0, 0, 0});
    GameObject* crate = Place("Prefabs/Pieces/Crate", {0, 0, -2});
    ASSERT_TRUE(button && crate);
    auto* press = button->GetComponent<EscapeButton>();
    auto* body = crate->GetComponent<Rigidbody>();
    RunFor(0.3);
    EXPECT_FALSE(press->isPressed);
    for (int i = 0; i < 60 && !press->isPressed; ++i) {
        body->SetVelocity({0, body->velocity().y, 3});
        Tick();
    }
    EXPECT_TRUE(press->isPressed);
}

TEST_F(PiecesTest, AFanBlowsACrateAlongItsHeading) {
    Place("Prefabs/Pieces/WindFan", {0, 0, 0}, 90);  // blowing east
    GameObject* crate = Place("Prefabs/Pieces/Crate", {1.8f, 0, 0});
    ASSERT_NE(crate, nullptr);
    RunFor(1.5);
    Vec3 p = crate->transform().position();
    EXPECT_GT(p.x, 2.8f);
    EXPECT_NEAR(p.z, 0, 0.05f);
}

}  // namespace

namespace {

TEST_F(PiecesTest, ARoofFadesWhileThePlayerIsUnderItAndComesBack) {
    GameObject* roof = Place("Prefabs/Pieces/Roof", {0, 0, 0});
    roof->transform().SetLocalScale({3, 1, 3});
    GameObject* player = Place("Prefabs/Pieces/Player", {0, 0, -4});
    ASSERT_TRUE(roof && player);
    auto* slab = roof->transform().Find("Slab")->gameObject().GetComponent<MeshRenderer>();
    auto shown = [&] { return slab->sharedMaterial(); };
    RunFor(0.2);
    Material* base = shown();
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(slab->drawnMaterial(0)->IsTransparent());

    player->transform().SetPosition({0, 0, 0});
    RunFor(0.5);
    EXPECT_NE(shown(), base);
    EXPECT_TRUE(slab->drawnMaterial(0)->IsTransparent()) << "the player can see themselves under it";

    player->transform().SetPosition({0, 0, -4});
    RunFor(0.5);
    EXPECT_EQ(shown(), base);
}

}  // namespace
