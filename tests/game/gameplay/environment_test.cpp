/*
 * Tests the scenery that reacts to the saved level, to the player's place and to the start of
 * play: seasonal materials and snow, a roof that fades, and the turning island. Each test sets the
 * level before the first tick, because the components take up their season when they start. Looks
 * are told apart by material name, whose last digit is the season. The island tests add a camera
 * rig and hand both to the game manager, then watch the rig's follow flag change as the island is
 * told of loads and starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/InvisibleRoof.h"
#include "game/gameplay/IslandRotation.h"
#include "game/gameplay/PiecesFixture.h"
#include "game/gameplay/SnowWeather.h"
#include "game/gameplay/WallColorChange.h"

using namespace engine;

namespace {

class EnvironmentTest : public piecestest::PiecesTest {
protected:
    // Numbers the asset paths across calls. The season test asks for the "wall" look four times,
    // and the counter gives each set its own paths while the material names stay the same.
    int made = 0;
    // Three materials per look, one per season: "base0" .. "second2".
    std::vector<Material*> Looks(const std::string& look) {
        std::vector<Material*> out;
        for (int s = 0; s < 3; ++s) {
            auto m = std::make_unique<Material>();
            m->name = look + std::to_string(s);
            m->blend = BlendMode::FADE;
            std::string path = "Materials/" + m->name + "_" + std::to_string(made++);
            // The store takes ownership; the tests keep plain pointers, which hold only as long as
            // the store keeps the materials.
            out.push_back(AssetStore::Put<Material>(path, std::move(m)));
        }
        return out;
    }
    // A roof over the origin whose trigger volume reaches the ground.
    InvisibleRoof* Roof() {
        // Centred at height 2 and 4 high, the volume spans heights 0 to 4 and reaches 2 to each
        // side, so a walker at x = 10 is well outside and one at the origin is inside.
        GameObject* roof = Make("Roof", {0, 2, 0});
        TriggerBox(roof, {4, 4, 4});
        auto* r = roof->AddComponent<InvisibleRoof>();
        r->roofMeshRenderer = roof->AddComponent<MeshRenderer>();
        r->baseMaterial = Looks("base");
        r->firstMaterial = Looks("first");
        r->secondMaterial = Looks("second");
        return r;
    }
};

TEST_F(EnvironmentTest, SeasonsFollowTheSavedLevelAndOnlyTheThirdSnows) {
    struct Case {
        int level, season;
    };
    // The cases sit on the edges where the season changes: 5 and 6 differ, and 15, the snowy one,
    // is followed by 16, which is back at season 0.
    for (Case c : {Case{5, 0}, Case{6, 1}, Case{15, 2}, Case{16, 0}}) {
        SCOPED_TRACE(c.level);
        gm->SetLevel(c.level);
        GameObject* wall = Make("Wall");
        wall->AddComponent<MeshRenderer>();
        auto* paint = wall->AddComponent<WallColorChange>();
        paint->baseMaterial = Looks("wall");
        GameObject* weather = Make("Weather");
        GameObject* snow = Make("Snow", {0, 0, 0}, weather);
        snow->SetActive(false);
        weather->AddComponent<SnowWeather>()->snowTexture = snow;
        Tick();
        EXPECT_EQ(paint->currentSeason, c.season);
        EXPECT_EQ(paint->wallMeshRenderer->sharedMaterial()->name, "wall" + std::to_string(c.season));
        EXPECT_EQ(snow->activeSelf(), c.season == 2);
        // Wall and weather are removed before the next level is set, so each case starts new
        // components under its own level.
        Destroy(wall);
        Destroy(weather);
        Tick();
    }
}

TEST_F(EnvironmentTest, TheSnowFloorRepeatsItsTexturePerMetresWhateverTheStageSize) {
    gm->SetLevel(15);  // winter
    // Static because the stored material keeps a pointer to it and may outlive this test's body.
    static Image snow;
    std::vector<Material*> looks = Looks("floor");
    looks[2]->mainTexture = &snow;
    struct Case {
        Vec3 size;
        Vec2 repeats;
    };
    // Repeats are the floor's x and z scale divided by the tile of 3: 9 and 15 give 3 and 5, 6 and
    // 30 give 2 and 10. The thickness of 0.2 plays no part.
    for (Case c : {Case{{9, 0.2f, 15}, {3, 5}}, Case{{6, 0.2f, 30}, {2, 10}}}) {
        GameObject* floor = Make("Floor");
        floor->transform().SetLocalScale(c.size);
        floor->AddComponent<MeshRenderer>();
        auto* paint = floor->AddComponent<WallColorChange>();
        paint->baseMaterial = looks;
        paint->textureTile = 3;
        Tick();
        const Material* drawn = paint->wallMeshRenderer->drawnMaterial(0);
        EXPECT_NEAR(drawn->textureScale.x, c.repeats.x, 1e-4f);
        EXPECT_NEAR(drawn->textureScale.y, c.repeats.y, 1e-4f);
        EXPECT_EQ(looks[2]->textureScale, Vec2(1));  // the shared material keeps its own
        Destroy(floor);
        Tick();
    }
    // A season material without a texture is drawn as it is, shared.
    gm->SetLevel(5);
    GameObject* floor = Make("Floor");
    floor->transform().SetLocalScale({9, 0.2f, 15});
    floor->AddComponent<MeshRenderer>();
    auto* paint = floor->AddComponent<WallColorChange>();
    paint->baseMaterial = looks;
    paint->textureTile = 3;
    Tick();
    EXPECT_EQ(paint->wallMeshRenderer->drawnMaterial(0), looks[0]);
}

TEST_F(EnvironmentTest, ARoofEnteredAndLeftWithinItsFadeEndsOnItsBaseLook) {
    gm->SetLevel(6);
    InvisibleRoof* r = Roof();
    GameObject* player = Walker("Player", "Player", {10, 0, 0});
    Tick();
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "base1");

    // Walk in and wait under the roof: fade out, then the see-through look.
    player->transform().SetPosition({0, 0, 0});
    // Caught in mid-fade: the "first" look is on and partly transparent. By 0.3 s in all, the fade
    // is over and the "second" look has replaced it.
    Run(0.1);
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "first1");
    EXPECT_LT(r->roofMeshRenderer->drawnMaterial(0)->alpha(), 1);
    EXPECT_GT(r->roofMeshRenderer->drawnMaterial(0)->alpha(), 0);
    Run(0.2);
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "second1");
    EXPECT_EQ(r->firstMaterial[1]->alpha(), 1);  // the shared asset is never faded

    // Out, in and out again within 0.2 s: every fade plays out, the last one decides.
    player->transform().SetPosition({10, 0, 0});
    Run(0.3);
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "base1");
    player->transform().SetPosition({0, 0, 0});
    // Three ticks are 0.05 s, too short for a fade to finish, so the way out begins while the way
    // in is still fading. The half second after it leaves time for both.
    Tick(3);
    player->transform().SetPosition({10, 0, 0});
    Tick(3);
    Run(0.5);
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "base1");
    EXPECT_FLOAT_EQ(r->roofMeshRenderer->drawnMaterial(0)->alpha(), 1);
}

// The crate stands in the volume from the first frame, so only its tag keeps the roof on its base
// look.
TEST_F(EnvironmentTest, SomethingOtherThanThePlayerUnderTheRoofChangesNothing) {
    InvisibleRoof* r = Roof();
    Walker("Crate", "Obstacle", {0, 0, 0});
    Run(0.5);
    EXPECT_EQ(r->roofMeshRenderer->sharedMaterial()->name, "base0");
}

class IslandTest : public EnvironmentTest {
protected:
    IslandRotation* island = nullptr;
    CameraMovement* rig = nullptr;
    void SetUp() override {
        EnvironmentTest::SetUp();
        rig = GameObject::Create("CameraRig")->AddComponent<CameraMovement>();
        // The island reaches the camera through the manager, so the rig has to be registered
        // before any test calls the island's load or start methods.
        gm->camMovement = rig;
        GameObject* go = GameObject::Create("Island");
        go->transform().SetEulerAngles({0, 30, 0});
        island = go->AddComponent<IslandRotation>();
        island->m_RotationPower = 100;
        gm->islandRotation = island;
    }
    float Yaw() const { return island->transform().eulerAngles().y; }
};

TEST_F(IslandTest, ItTurnsWhileTheMenuShowsAndStopsFollowingOnEveryLoad) {
    Tick();
    EXPECT_TRUE(island->isRotate);
    EXPECT_NEAR(island->initialRotation().y, 30, 1e-3);
    rig->isFollow = true;
    island->OnLevelLoad();
    EXPECT_FALSE(rig->isFollow);
    float before = Yaw();
    Run(0.5);
    // Half a second at 100 degrees a second is 50 degrees. The yaw starts just above 30, so the
    // reading does not wrap past 360 and the plain difference holds.
    EXPECT_NEAR(Yaw() - before, 50, 0.1);
}

TEST_F(IslandTest, TurnsBackTheShorterWayAndOnlyThenTheCameraFollows) {
    Tick();
    // Going on from 230 to 390, which is 30 again, takes 160 degrees; going back would take 200.
    // The first tick must come before this, as it records 30 as the yaw to return to.
    island->transform().SetEulerAngles({0, 230, 0});  // 200 degrees on from the start
    island->OnGameStart();
    EXPECT_FALSE(island->isRotate);
    float last = 230;
    for (int i = 0; i < 17; ++i) {  // 0.283 s: still on its way, forwards through 360
        Tick();
        // Unwraps the reading so that it can be compared with the last one: after 360 a yaw of 10
        // counts as 370. A turn the other way would show up as a falling value.
        float yaw = Yaw() < 180 ? Yaw() + 360 : Yaw();
        EXPECT_GE(yaw, last - 1e-3);
        EXPECT_LE(yaw, 390 + 1e-3);
        last = yaw;
        EXPECT_FALSE(rig->isFollow);
    }
    Run(0.05);
    EXPECT_NEAR(Yaw(), 30, 1e-2);
    EXPECT_TRUE(rig->isFollow);
    // At the menu's speed this half second would add 50 degrees, so an unchanged yaw shows the
    // spin is off.
    Run(0.5);
    EXPECT_NEAR(Yaw(), 30, 1e-2);  // no more turning during play
}

}  // namespace
