#include <gtest/gtest.h>

#include "engine/anim/ComponentMethods.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/services/PlayerParticles.h"

using namespace engine;

namespace {

using PlayerParticlesTest = gameplaytest::GameplayTest;

TEST_F(PlayerParticlesTest, AStrideOfTheWalkAsksForASmokePuffThatGoesAfterASecond) {
    gameplaytest::WatchPlayer* player = MakePlayer({3, 0, 2});
    GameObject* model = &player->playerAnimator->gameObject();
    model->AddComponent<PlayerParticles>();
    // What the walk clip's event does.
    ASSERT_TRUE(ComponentMethods::Call(*model, "PlayParticleSmoke"));
    ASSERT_EQ(particles->requests.size(), 1u);
    const auto& r = particles->requests[0];
    EXPECT_EQ(r.obj, "SmokeCircleBright");
    EXPECT_FLOAT_EQ(r.pos.x, 3);
    EXPECT_FLOAT_EQ(r.pos.z, 2);
    EXPECT_EQ(r.time, 1);
    EXPECT_EQ(r.parent, &stageRoot->transform());
}

TEST_F(PlayerParticlesTest, WithoutAStagePlayerNothingIsAsked) {
    GameObject* model = GameObject::Create("Model");
    model->AddComponent<PlayerParticles>()->PlayParticleSmoke();
    EXPECT_TRUE(particles->requests.empty());
}

}  // namespace
