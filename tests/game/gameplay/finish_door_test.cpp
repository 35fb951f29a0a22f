#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"
#include "game/flow/LevelController.h"
#include "game/gameplay/FinishArrow.h"
#include "game/gameplay/FinishDoor.h"
#include "game/gameplay/PiecesFixture.h"

using namespace engine;

namespace {

class FinishDoorTest : public piecestest::PiecesTest {
protected:
    FinishDoor* exit = nullptr;
    GameObject *block, *finish, *door, *fake;

    void SetUp() override {
        PiecesTest::SetUp();
        GameObject* go = Make("Exit", {0, 0, 10});
        exit = go->AddComponent<FinishDoor>();
        // The state before play, as the stage template sets it up.
        block = Make("Block", {0, 0, 9}, go);
        finish = Make("Finish", {0, 0, 10}, go);
        door = Make("Door", {0, 0, 10}, go);
        fake = Make("FakeDoor", {0, 0, 10}, go);
        finish->SetActive(false);
        door->SetActive(false);
        exit->doorBlock = block;
        exit->doorFinish = finish;
        exit->door = door;
        exit->fakeDoor = fake;
        level->finishDoor = exit;
    }
};

TEST_F(FinishDoorTest, TheRealDoorReplacesTheFakeOneAfterAFifthOfARealSecondEvenWhenPaused) {
    exit->ActivateDoor();
    Time::SetTimeScale(0);  // paused at once
    Run(0.15);
    EXPECT_TRUE(fake->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    Run(0.1);
    EXPECT_FALSE(fake->activeSelf());
    EXPECT_TRUE(door->activeSelf());
    // Still locked: the block stands and the finish trigger is not there to enter.
    EXPECT_TRUE(block->activeSelf());
    EXPECT_FALSE(finish->activeSelf());
}

TEST_F(FinishDoorTest, OpeningSwingsTheDoorAjarOnTopOfAnyOtherTurn) {
    exit->ActivateDoor();
    Run(0.3);
    exit->SlightlyOpenDoor();
    EXPECT_FALSE(block->activeSelf());
    EXPECT_TRUE(finish->activeSelf());
    // Another turn of the door at the same time: the swing adds to it.
    Tween::BlendableLocalRotateBy(door->transform(), {0, 90, 0}, 0.5f);
    Run(0.6);
    EXPECT_NEAR(door->transform().localEulerAngles().y, 70, 0.05);
}

TEST_F(FinishDoorTest, AStageReplacedBeforeTheSwapLeavesNothingToSwap) {
    exit->ActivateDoor();
    Destroy(stage);
    Run(0.3);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(FinishDoorTest, TheArrowPointsAtTheExitEveryFrame) {
    GameObject* player = Make("Player", {0, 0, 0});
    GameObject* arrow = Make("Arrow", {0, 1, 0}, player);
    arrow->AddComponent<FinishArrow>();
    Tick();
    Vec3 f = arrow->transform().forward();
    EXPECT_NEAR(f.z / std::hypot(f.x, f.z), 1, 1e-4);
    EXPECT_NEAR(arrow->transform().up().x, 0, 1e-4);  // world up stays up: no roll
    player->transform().SetPosition({10, 0, 10});     // the exit is now to the player's -x
    Tick();
    f = arrow->transform().forward();
    EXPECT_NEAR(f.x / std::hypot(f.x, f.z), -1, 1e-4);
}

}  // namespace
