// The fields stage templates set on the player, the guards and the cones.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/EnemyMovement.h"
#include "game/gameplay/FieldOfView.h"

using namespace gameplaytest;

namespace {

class TemplateTest : public GameplayTest {
protected:
    std::string LastLine() const { return log.Lines().empty() ? "" : log.Lines().back().text; }
};

TEST_F(TemplateTest, GuardAndConeFieldsComeFromTheTemplate) {
    auto t = ObjectTemplate::Parse("Test/Guard", R"({
        "name": "Guard",
        "components": [{"type": "EnemyMovement", "startingPosition": "Route/B", "rotateDuration": 0.4,
                        "delay": 0.3, "isPingPong": true, "speedMultiplier": 2.5,
                        "destinationPoints": ["Route/A", "Route/B", "Route/C"], "turnAngles": [-1, 90, 0],
                        "trapIcon": "Icon", "trapSpriteRenderer": "Icon#SpriteRenderer"}],
        "children": [
            {"name": "Eye", "position": [0, 1.2, 0],
             "components": [{"type": "FieldOfView", "viewRadius": 6, "viewAngle": 90, "targetMask": 256,
                             "obstacleMask": 512, "meshResolution": 0.5, "viewMeshFilter": "Eye",
                             "alertColor": "#FF2010AA", "alertMinAlpha": 0.3, "alertPulseRate": 3},
                            "MeshFilter"]},
            {"name": "Icon", "active": false, "components": ["SpriteRenderer"]},
            {"name": "Route", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [4, 0, 0]},
                                           {"name": "C", "position": [4, 0, 4]}]}]})");
    ASSERT_TRUE(t) << LastLine();
    GameObject* go = Instantiate(*t, &stageRoot->transform());
    ASSERT_TRUE(go);
    auto* guard = go->GetComponent<EnemyMovement>();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->startingPosition->name, "B");
    EXPECT_FLOAT_EQ(guard->rotateDuration, 0.4f);
    EXPECT_FLOAT_EQ(guard->delay, 0.3f);
    EXPECT_TRUE(guard->isPingPong);
    EXPECT_FLOAT_EQ(guard->speedMultiplier, 2.5f);
    ASSERT_EQ(guard->destinationPoints.size(), 3u);
    EXPECT_EQ(guard->destinationPoints[2]->name, "C");
    EXPECT_EQ(guard->turnAngles, (std::vector<float>{-1, 90, 0}));
    EXPECT_EQ(guard->trapIcon->name, "Icon");
    EXPECT_EQ(&guard->trapSpriteRenderer->gameObject(), guard->trapIcon.get());

    auto* fov = go->GetComponentInChildren<FieldOfView>();
    ASSERT_TRUE(fov);
    EXPECT_FLOAT_EQ(fov->viewRadius, 6);
    EXPECT_FLOAT_EQ(fov->viewAngle, 90);
    EXPECT_EQ(fov->targetMask, PLAYER_MASK);
    EXPECT_EQ(fov->obstacleMask, OBSTACLE_MASK);
    EXPECT_FLOAT_EQ(fov->meshResolution, 0.5f);
    EXPECT_EQ(&fov->viewMeshFilter->gameObject(), &fov->gameObject());
    EXPECT_FLOAT_EQ(fov->alertMinAlpha, 0.3f);
    EXPECT_FLOAT_EQ(fov->alertPulseRate, 3);

    // The guard starts on B and heads for C; the cone draws through its own holder.
    Tick();
    EXPECT_EQ(guard->transform().position(), Vec3(4, 0, 0));
    EXPECT_EQ(guard->targetIndex(), 2);
    EXPECT_EQ(fov->viewMeshFilter->mesh, fov->mesh());
    EXPECT_EQ(fov->mesh()->vertexCount(), 47);
}

TEST_F(TemplateTest, PlayerFieldsComeFromTheTemplate) {
    auto t = ObjectTemplate::Parse("Test/Player", R"({
        "name": "Player",
        "components": [{"type": "PlayerController", "speed": 4.5, "totalNumberOfKeys": 2, "rb": "",
                        "finishArrow": "Arrow", "playerAnimator": "Model", "playerSkins": [null, null]},
                       {"type": "Rigidbody", "freezeRotationX": true, "freezeRotationZ": true},
                       {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
        "children": [{"name": "Arrow", "active": false},
                     {"name": "Model", "components": ["Animator"]}]})");
    ASSERT_TRUE(t) << LastLine();
    GameObject* go = Instantiate(*t, &stageRoot->transform());
    ASSERT_TRUE(go);
    auto* player = go->GetComponent<PlayerController>();
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->speed, 4.5f);
    EXPECT_EQ(player->totalNumberOfKeys, 2);
    EXPECT_EQ(&player->rb->gameObject(), go);
    EXPECT_EQ(player->finishArrow->name, "Arrow");
    EXPECT_EQ(player->playerAnimator->gameObject().name, "Model");
    EXPECT_EQ(player->playerSkins.size(), 2u);
}

}  // namespace
