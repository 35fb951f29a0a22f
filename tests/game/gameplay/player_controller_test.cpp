// The player: walking relative to the camera, the ground clamp, what its trigger
// volume reacts to, keys opening the exit, and the two ways a level ends.
#include <gtest/gtest.h>

#include <cmath>

#include "GameplayFixture.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"

using namespace gameplaytest;

namespace {

// The physics step takes a turn of a dynamic body below about 0.05 degrees for
// rounding and keeps its own rotation, so the last hair of a turn may not land.
constexpr float HEADING_TOLERANCE = 0.06f;

float Yaw(const Transform& t) {
    return t.eulerAngles().y;
}

class PlayerTest : public GameplayTest {
protected:
    WatchPlayer* player = nullptr;
    Rigidbody* rb = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        GameplayTest::SetUp();
        player = MakePlayer({0, 0, 0});
        rb = player->rb.get();
        anim = player->playerAnimator.get();
    }
    Camera* MakeCamera(float yaw) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPositionAndRotation({0, 10, -8}, math::Euler(50, yaw, 0));
        return go->AddComponent<Camera>();
    }
};

TEST_F(PlayerTest, StickUpWalksWhereTheCameraLooks) {
    MakeCamera(90);
    SetStick(0, 1);
    Step(30);
    // Full speed along the camera's view on the ground (+x), not along world forward.
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, 4.f, 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-4f);
    EXPECT_NEAR(Yaw(player->transform()), 90.f, HEADING_TOLERANCE);
    EXPECT_GT(player->transform().position().x, 1.5f);
    EXPECT_TRUE(player->isMoving);
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 1.f);

    // Right on the stick is the camera's right: world -z for a camera facing +x.
    SetStick(1, 0);
    Step();
    EXPECT_NEAR(rb->velocity().z, -4.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-4f);
}

TEST_F(PlayerTest, HeadingTurnsSmoothlyAndNeverOvershoots) {
    SetStick(1, 0);  // no camera: yaw 0, so right is a heading of 90
    Step();
    float first = Yaw(player->transform());
    EXPECT_GT(first, 10.f);
    EXPECT_LT(first, 89.f);
    // The walk does not wait for the turn.
    EXPECT_NEAR(rb->velocity().x, 4.f, 1e-4f);
    float last = first;
    for (int i = 0; i < 20; ++i) {
        Step();
        float yaw = Yaw(player->transform());
        EXPECT_GE(yaw, last - HEADING_TOLERANCE);
        EXPECT_LE(yaw, 90.f + HEADING_TOLERANCE);
        last = yaw;
    }
    EXPECT_NEAR(last, 90.f, HEADING_TOLERANCE);
}

TEST_F(PlayerTest, AnyPushIsFullSpeedAndCentredStopsAtOnceKeepingTheFall) {
    SetStick(0.02f, 0);
    Step();
    EXPECT_NEAR(glm::length(Vec3(rb->velocity().x, 0, rb->velocity().z)), 4.f, 1e-4f);
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 1.f);

    rb->SetVelocity({3, -2, 1});
    SetStick(0, 0);
    Tick(1, 1.0 / 60);  // a frame with no physics step: the write is the player's alone
    EXPECT_EQ(rb->velocity(), Vec3(0, -2, 0));
    EXPECT_FALSE(player->isMoving);
    EXPECT_EQ(anim->GetFloat("WalkSpeed"), 0.f);
}

TEST_F(PlayerTest, StickDoesNothingBeforePlayStarts) {
    gm->SetIsGameplay(false);
    SetStick(0, 1);
    Step(10);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_EQ(player->transform().position(), Vec3(0));
    EXPECT_FALSE(player->isMoving);
}

TEST_F(PlayerTest, GroundClampPullsDownButNeverUp) {
    player->transform().SetPosition({1, 0.3f, 2});
    Tick(1, 1.0 / 60);
    EXPECT_EQ(player->transform().position(), Vec3(1, 0, 2));

    player->transform().SetPosition({1, -0.2f, 2});
    Tick(1, 1.0 / 60);
    EXPECT_EQ(player->transform().position(), Vec3(1, -0.2f, 2));
}

TEST_F(PlayerTest, CoinPaysOnceAndHides) {
    GameObject* coin = Trigger("Collectible", {0, 0.5f, 3});
    player->transform().SetPosition({0, 0, 3});
    Step(2);
    EXPECT_EQ(gm->TempMoney(), PlayerController::COIN_VALUE);
    EXPECT_FALSE(coin->activeSelf());
    ASSERT_EQ(particles->requests.size(), 1u);
    EXPECT_EQ(particles->requests[0].obj, "BeamupCloudYellow");
    EXPECT_EQ(particles->requests[0].parent, &player->transform());
    EXPECT_EQ(particles->requests[0].time, 0.f);

    // Out and back in: the hidden coin is not there to touch.
    player->transform().SetPosition({0, 0, -3});
    Step(2);
    player->transform().SetPosition({0, 0, 3});
    Step(2);
    EXPECT_EQ(gm->TempMoney(), PlayerController::COIN_VALUE);
}

TEST_F(PlayerTest, EachEntryIntoAKeyCounts) {
    player->totalNumberOfKeys = 5;
    Step();  // the first frame starts the count at 0
    GameObject* key = Trigger("Key", {0, 0.5f, 3});
    for (int entry = 0; entry < 2; ++entry) {
        player->transform().SetPosition({0, 0, 3});
        Step(2);
        player->transform().SetPosition({0, 0, -3});
        Step(2);
    }
    EXPECT_EQ(player->keys(), 2);
    EXPECT_EQ(gm->Keycount(), 2);
    EXPECT_EQ(hud->updates, 2);
    EXPECT_TRUE(key->activeSelf());
}

TEST_F(PlayerTest, TheLastKeyOpensTheExitOnce) {
    player->totalNumberOfKeys = 3;
    player->AddKeyCount();
    player->AddKeyCount();
    EXPECT_EQ(door->opened, 0);
    EXPECT_FALSE(player->finishArrow->activeSelf());
    player->AddKeyCount();
    EXPECT_EQ(door->opened, 1);
    EXPECT_TRUE(player->finishArrow->activeSelf());
    // A key past the total only redraws the HUD.
    player->AddKeyCount();
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(hud->updates, 4);
    EXPECT_EQ(gm->Keycount(), 4);
}

TEST_F(PlayerTest, ClosedExitRefusesWithoutEndingTheLevel) {
    Trigger("DoorBlock", {0, 0.5f, 0});
    Step(2);
    EXPECT_TRUE(gm->IsGameplay());
    EXPECT_EQ(player->keys(), 0);
}

TEST_F(PlayerTest, FinishWinsAtOnceThenWalksInAndPosesWin) {
    player->finishArrow->SetActive(true);
    Trigger("Finish", {6, 0.5f, 6}, Vec3(2));
    SetStick(0, 1);
    player->transform().SetPosition({6, 0, 5.5f});
    rb->SetVelocity({0, 0, 4});
    Step();
    // The win is reported on entry: the bonus is in and play has stopped.
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_GE(gm->TempMoney(), GameManager::WIN_BONUS_MIN);
    EXPECT_LE(gm->TempMoney(), GameManager::WIN_BONUS_MAX);
    EXPECT_FALSE(player->finishArrow->activeSelf());
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);

    RunFor(1.0, 0.02);
    EXPECT_NE(anim->currentState(), "Win");
    RunFor(0.3, 0.02);
    // At the destination, half a unit up, and posing, though the stick is still pushed.
    Vec3 p = player->transform().position();
    EXPECT_NEAR(p.x, 6.f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);
    EXPECT_NEAR(p.z, 8.f, 1e-3f);
    EXPECT_EQ(anim->currentState(), "Win");
    RunFor(1.0, 0.02);
    EXPECT_NEAR(player->transform().position().z, 8.f, 1e-3f);  // and stays there
}

TEST_F(PlayerTest, CaughtAgainAndAgainLosesOnce) {
    rb->SetVelocity({2, -1, 2});
    player->isMoving = true;
    for (int i = 0; i < 3; ++i) {
        player->GameOver();
        EXPECT_EQ(anim->currentState(), "Lose");
        Step(10);
    }
    EXPECT_FALSE(player->isMoving);
    EXPECT_EQ(rb->velocity().x, 0.f);
    EXPECT_EQ(rb->velocity().z, 0.f);
    EXPECT_FALSE(gm->IsGameplay());
    EXPECT_EQ(CountStates(UISTATE::LOSE), 1);
}

TEST_F(PlayerTest, ChangeSkinSwapsTheModelAndItsAnimator) {
    auto skin = ObjectTemplate::Parse("Test/Skin", R"({"name": "Skin1", "position": [0, 0.1, 0],
        "components": [{"type": "Animator"}]})");
    ASSERT_TRUE(skin);
    Ref<GameObject> oldModel = &anim->gameObject();
    player->playerSkins = {nullptr, skin.get()};
    player->ChangeSkin(1);
    Tick();
    EXPECT_FALSE(oldModel);
    ASSERT_TRUE(player->playerAnimator);
    EXPECT_EQ(player->playerAnimator->gameObject().name, "Skin1");
    EXPECT_EQ(player->playerAnimator->transform().parent(), &player->transform());
    EXPECT_NEAR(player->playerAnimator->transform().localPosition().y, 0.1f, 1e-6f);

    // A skin with no model keeps what is shown.
    Animator* shown = player->playerAnimator.get();
    player->ChangeSkin(0);
    player->ChangeSkin(7);
    Tick();
    EXPECT_EQ(player->playerAnimator.get(), shown);
}

}  // namespace
