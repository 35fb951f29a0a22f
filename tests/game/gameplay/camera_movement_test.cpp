#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/CameraDepthTextureMode.h"
#include "game/gameplay/CameraFraming.h"
#include "game/gameplay/CameraMovement.h"
#include "game/gameplay/FaceCam.h"
#include "game/gameplay/PiecesFixture.h"
#include "game/stage/WallRect.h"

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

// The framing, seen through a real camera at each screen shape: the ground from
// `behind` to `ahead` fills the band the HUD leaves, the floor's width shows on
// the nearest row, and a rig leading by its full lead keeps the player (even one
// against a side wall) inside the middle.
struct FramingShape {
    const char* name;
    int width, height;
    float clearTop;
};

class CameraFramingTest : public piecestest::PiecesTest, public ::testing::WithParamInterface<FramingShape> {
protected:
    void TearDown() override {
        Screen::Reset();
        PiecesTest::TearDown();
    }
};

TEST_P(CameraFramingTest, TheGroundFillsTheFreeBand) {
    const FramingShape& shape = GetParam();
    Screen::SetDrawableSize(shape.width, shape.height, shape.width, shape.height, 96.f);
    const float aspect = float(shape.width) / float(shape.height);
    FramingInput in;
    in.aspect = aspect;
    in.verticalFovDegrees = 2 * glm::degrees(std::atan(std::tan(glm::radians(20.f)) / aspect));
    in.clearTop = shape.clearTop;
    in.clearBottom = in.clearSide = 0.02f;
    in.ahead = in.behind = 8.5f;
    in.halfWidth = 4.5f;
    in.playerHalfWidth = 3.7f;
    const Framing f = FrameGround(in);

    GameObject* go = GameObject::Create("Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = in.verticalFovDegrees;
    go->transform().SetEulerAngles({65, 0, 0});
    go->transform().SetPosition(f.offset);
    auto share = [&](const Vec3& p) {
        Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0) << "behind the camera";
        return Vec2{s.x / shape.width, s.y / shape.height};
    };
    // The far edge meets the band's top unless the width pushed the camera back.
    EXPECT_GE(share({0, 0, in.ahead}).y, in.clearTop - 1e-3f);
    EXPECT_LE(share({0, 0, -in.behind}).y, 1 - in.clearBottom + 1e-3f);
    const bool tight = std::abs(share({0, 0, in.ahead}).y - in.clearTop) < 1e-3f;
    const bool wide = std::abs(share({in.halfWidth, 0, -in.behind}).x - (1 - in.clearSide)) < 1e-3f;
    EXPECT_LE(share({in.halfWidth, 0, -in.behind}).x, 1 - in.clearSide + 1e-3f);
    EXPECT_GE(share({-in.halfWidth, 0, -in.behind}).x, in.clearSide - 1e-3f);

    // Leading fully ahead puts the player on the band's lower edge, and behind on its upper.
    go->transform().SetPosition(f.offset + Vec3{0, 0, f.leadAhead});
    EXPECT_NEAR(share({0, 0, 0}).y, 0.5f + 0.5f * FRAMING_BAND, 1e-3f);
    EXPECT_LE(share({in.playerHalfWidth, 0, 0}).x, 0.5f + 0.5f * in.playerShare + 1e-3f);
    const bool sideways =
        std::abs(share({in.playerHalfWidth, 0, 0}).x - (0.5f + 0.5f * in.playerShare)) < 1e-3f;
    EXPECT_TRUE(tight || wide || sideways) << "the camera stands further back than it needs";
    go->transform().SetPosition(f.offset - Vec3{0, 0, f.leadBehind});
    EXPECT_NEAR(share({0, 0, 0}).y, 0.5f - 0.5f * std::min(FRAMING_BAND, 1 - 2 * in.clearTop), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFramingTest,
                         ::testing::Values(FramingShape{"Phone", 1080, 1920, 0.22f},
                                           FramingShape{"TallPhone", 1170, 2532, 0.18f},
                                           FramingShape{"Tablet", 1536, 2048, 0.22f},
                                           FramingShape{"Desktop", 1280, 720, 0.22f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraMovementTest, FramingHoldsTheRigOverTheFloorAndBacksOffOnWideScreens) {
    Camera* cam = GameObject::Create("Main Camera", &rig->transform())->AddComponent<Camera>();
    GameObject* floor = Make("Floor");
    floor->tag = "Ground";
    auto* rect = floor->AddComponent<WallRect>();
    rect->rect = {-3, -6, 5, 6};  // its middle is at x = 1
    rect->bottom = -0.5f;
    rect->top = 0;
    rect->Awake();
    rig->framing = true;
    rig->transform().SetEulerAngles({65, 0, 0});
    player->transform().SetPosition({4, 0, 0});

    cam->SetAspect(9.f / 16.f);
    cam->fieldOfView = 65.81f;
    rig->NextCamera();
    const Vec3 phone = rig->transform().position();
    EXPECT_NEAR(phone.x, 1, 1e-4);  // not the player's x
    EXPECT_GT(rig->offset.y, 12);   // further than the template's own offset: the whole floor shows

    cam->SetAspect(16.f / 9.f);
    cam->fieldOfView = 23.09f;
    rig->NextCamera();
    EXPECT_GT(rig->offset.y, phone.y * 2);  // a narrow height of view stands far back

    // The menu's start pose backs off along its own view line on the wide screen.
    rig->ResetPosition();
    const Vec3 start = rig->startingPos(), menu = rig->transform().position();
    const Vec3 view = math::Euler(rig->startingRot()) * Vec3{0, 0, 1};
    EXPECT_GT(glm::length(menu - start), 1);
    EXPECT_LT(glm::length(glm::cross(glm::normalize(menu - start), view)), 1e-3f);
    EXPECT_LT(glm::dot(menu - start, view), 0);
}

}  // namespace
