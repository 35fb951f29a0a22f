#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/CameraDepthTextureMode.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/FaceCam.h"
#include "game/gameplay/PiecesFixture.h"

using namespace engine;

namespace {

class CameraMovementTest : public piecestest::PiecesTest {
protected:
    CameraMovement* rig = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        PiecesTest::SetUp();
        GameObject* go = GameObject::Create("CameraRig");
        go->transform().SetPosition({0, 10, -20});
        go->transform().SetEulerAngles({40, 10, 0});
        rig = go->AddComponent<CameraMovement>();
        rig->offset = {0, 8, -6};
        gm->camMovement = rig;
        player = Make("Player", {0, 0, 0});
        gm->SetPlayer(&player->transform());
        Tick();  // the rig's first frame
    }
    float Distance() const {
        return glm::length(rig->transform().position() - (player->transform().position() + rig->offset));
    }
    void Steps(int n) { Tick(n, 0.02); }
};

TEST_F(CameraMovementTest, EachPhysicsStepClosesAnEighthOfTheWay) {
    rig->NextCamera();
    rig->transform().SetPosition(rig->transform().position() + Vec3{8, 0, 0});
    rig->isFollow = true;
    gm->SetIsGameplay(true);
    Quat turned = rig->transform().rotation();
    Steps(1);
    EXPECT_NEAR(Distance(), 7, 1e-4);
    Steps(1);
    EXPECT_NEAR(Distance(), 6.125, 1e-4);
    EXPECT_LT(math::Angle(rig->transform().rotation(), turned), 1e-3);  // never turns while following

    // A pause stops the physics steps and with them the rig.
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_NEAR(Distance(), 6.125, 1e-4);
}

TEST_F(CameraMovementTest, NoFollowingOutsidePlayOrWithFollowingOff) {
    rig->NextCamera();
    rig->transform().SetPosition(rig->transform().position() + Vec3{8, 0, 0});
    rig->isFollow = true;
    Steps(3);  // not in play
    EXPECT_NEAR(Distance(), 8, 1e-4);
    gm->SetIsGameplay(true);
    rig->isFollow = false;
    Steps(3);
    EXPECT_NEAR(Distance(), 8, 1e-4);
}

TEST_F(CameraMovementTest, ResetAndNextPlaceTheRigAtOnce) {
    rig->NextCamera();
    Vec3 p = rig->transform().position();
    EXPECT_NEAR(p.y, 8, 1e-5);
    EXPECT_NEAR(p.z, -6, 1e-5);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 40, 1e-3);  // rotation untouched
    rig->transform().SetEulerAngles({65, 0, 0});
    rig->ResetPosition();
    p = rig->transform().position();
    EXPECT_NEAR(p.z, -20, 1e-5);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 40, 1e-3);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 10, 1e-3);
}

TEST_F(CameraMovementTest, ThePlayTiltStartsAfterAThirdOfASecondAndEndsAfterTwo) {
    rig->CameraRotation();
    Quat before = rig->transform().rotation();
    Run(0.29);
    EXPECT_LT(math::Angle(rig->transform().rotation(), before), 1e-3);
    Run(0.05);
    EXPECT_GT(math::Angle(rig->transform().rotation(), before), 0.1);
    Run(0.3);
    EXPECT_LT(math::Angle(rig->transform().rotation(), math::Euler(65, 0, 0)), 1e-2);
}

TEST_F(CameraMovementTest, AFacingObjectKeepsFacingTheFollowingCamera) {
    Camera* cam = GameObject::Create("Main Camera", &rig->transform())->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    GameObject* sign = Make("Sign", {3, 0, 3});
    sign->AddComponent<FaceCam>();
    rig->NextCamera();
    rig->transform().SetPosition(rig->transform().position() + Vec3{8, 0, 0});
    rig->isFollow = true;
    gm->SetIsGameplay(true);
    for (int i = 0; i < 5; ++i) {
        Steps(3);
        Vec3 toCamera = glm::normalize(cam->transform().position() - sign->transform().position());
        EXPECT_GT(glm::dot(sign->transform().forward(), toCamera), 0.9999f);
    }
}

TEST_F(CameraMovementTest, TheDepthModeReachesTheCameraOnCreation) {
    GameObject* go = GameObject::Create("Second Camera");
    go->SetActive(false);
    auto* cam = go->AddComponent<Camera>();
    go->AddComponent<CameraDepthTextureMode>()->depthTextureMode = DepthTextureMode::DEPTH;
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::NONE);
    go->SetActive(true);
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::DEPTH);
}

}  // namespace
