/*
 * Checks a collectible's spin and bob by running real frames and reading the object's transform.
 * Each test makes an object, adds the component and sets its public fields before the first frame,
 * then advances time and compares the pose with a value worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/Collectible.h"
#include "game/gameplay/PiecesFixture.h"

using namespace engine;

namespace {

using CollectibleTest = piecestest::PiecesTest;

// The default power of 5 is itself negated, so one second at -5 degrees a second takes the yaw
// from 0 to 355.
TEST_F(CollectibleTest, TheOtherDirectionSpinsBackwardsAtItsPower) {
    GameObject* coin = Make("Coin");
    auto* c = coin->AddComponent<Collectible>();
    c->isRotate = c->Yaxis = true;
    c->m_OtherDirection = true;
    Run(1);
    EXPECT_FLOAT_EQ(c->m_RotationPower, -5);
    EXPECT_NEAR(coin->transform().localEulerAngles().y, 355, 1e-2);
}

TEST_F(CollectibleTest, AllThreeAxesTurnXThenYThenZEachFrame) {
    GameObject* coin = Make("Coin");
    auto* c = coin->AddComponent<Collectible>();
    c->isRotate = c->Xaxis = c->Yaxis = c->Zaxis = true;
    c->m_RotationPower = 60 * 30;  // 30 degrees a frame
    Tick();                        // started and one frame of spin
    Quat expected =
        math::AngleAxis(30, math::RIGHT) * math::AngleAxis(30, math::UP) * math::AngleAxis(30, math::FORWARD);
    EXPECT_LT(math::Angle(coin->transform().localRotation(), expected), 0.01);
    // Rotations do not commute: at 30 degrees an axis the two products lie more than 1 degree
    // apart, so the 0.01 tolerance above cannot accept the wrong order.
    Quat otherOrder =
        math::AngleAxis(30, math::FORWARD) * math::AngleAxis(30, math::UP) * math::AngleAxis(30, math::RIGHT);
    EXPECT_GT(math::Angle(coin->transform().localRotation(), otherOrder), 1);
}

TEST_F(CollectibleTest, TheBobGoesThereAndBackOnTopOfOtherMovesAndDiesWithThePickUp) {
    GameObject* key = Make("Key", {0, 1, 0});
    auto* c = key->AddComponent<Collectible>();
    c->isBounce = true;
    c->duration = 0.5f;
    c->addVector = {0, 0.5f, 0};
    c->easeType = Ease::LINEAR;
    Tick();
    Tween::BlendableMoveBy(key->transform(), {2, 0, 0}, 0.5f).SetEase(Ease::LINEAR);  // carried meanwhile
    Run(0.5);
    EXPECT_NEAR(key->transform().position().y, 1.5, 0.03);
    EXPECT_NEAR(key->transform().position().x, 2, 0.03);
    Run(0.5);
    EXPECT_NEAR(key->transform().position().y, 1, 0.03);
    Run(0.5);
    EXPECT_NEAR(key->transform().position().y, 1.5, 0.03);  // endless

    // The bob repeats without end, so a tween must still be live here; otherwise the zero count
    // after the destroy would prove nothing.
    EXPECT_GT(Tween::Count(key->transform()), 0);
    Destroy(key);
    Tick();
    EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
