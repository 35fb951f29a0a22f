#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/time/Engine.h"
#include "game/gameplay/PiecesFixture.h"
#include "game/services/ParticleManager.h"

using namespace engine;

namespace {

class ParticleManagerTest : public piecestest::PiecesTest {
protected:
    ParticleManager* particles = nullptr;
    void SetUp() override {
        PiecesTest::SetUp();
        particles = ParticleManager::Instance();
    }
    std::vector<GameObject*> Copies(const char* name) {
        std::vector<GameObject*> out;
        for (GameObject* root : scene().roots()) Collect(root, name, out);
        return out;
    }
    static void Collect(GameObject* go, const char* name, std::vector<GameObject*>& out) {
        if (go->IsDestroyed()) return;
        if (go->name == name) out.push_back(go);
        for (Transform* c : go->transform().children()) Collect(&c->gameObject(), name, out);
    }
    // Frames of 0.02 s hold exactly one physics step each.
    void Steps(int n) { Tick(n, 0.02); }
};

TEST_F(ParticleManagerTest, ACopyShowsAfterTwoStepsAndATimedOneGoesAboutItsTimeLater) {
    GameObject* parent = Make("Button", {4, 0, 4});
    parent->transform().SetEulerAngles({0, 90, 0});
    particles->StartParticle("SmokeCircleBright", Vec3{1, 2, 3}, 1, &parent->transform());
    Steps(1);
    EXPECT_TRUE(Copies("SmokeCircleBright").empty());
    Steps(1);
    auto copies = Copies("SmokeCircleBright");
    ASSERT_EQ(copies.size(), 1u);
    GameObject* copy = copies[0];
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    Vec3 p = copy->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // The template's rotation is kept relative to the parent: 30 + 90.
    EXPECT_NEAR(copy->transform().eulerAngles().y, 120, 1e-3);

    Ref<GameObject> kept(copy);
    Steps(48);  // one step, then most of the second
    EXPECT_TRUE(kept);
    Steps(4);
    EXPECT_FALSE(kept);
}

TEST_F(ParticleManagerTest, TimeZeroLeavesTheCopyAndTwoRequestsGiveTwoCopies) {
    particles->StartParticle("CheckpointBlue", Vec3{0, 0, 0}, 0, &stage->transform());
    particles->StartParticle("CheckpointBlue", Vec3{1, 0, 0}, 0, &stage->transform());
    Run(3);
    EXPECT_EQ(Copies("CheckpointBlue").size(), 2u);
    EXPECT_EQ(Count("load Prefabs/VFX/CheckpointBlue"), 2);  // no cache of copies: each request loads
}

TEST_F(ParticleManagerTest, EachFormPlacesItsCopyAsItSays) {
    GameObject* parent = Make("Holder", {10, 0, 0});
    particles->StartParticle("CheckpointPink", Vec3{1, 1, 1}, math::Euler(0, 45, 0), 0);
    particles->StartParticle("BeamupCloudYellow", Vec3{2, 2, 2}, 0);
    particles->StartParticle("SmokeCircleBright", 0, &parent->transform());
    Steps(2);

    GameObject* rotated = Copies("CheckpointPink").at(0);
    EXPECT_EQ(rotated->transform().parent(), nullptr);
    EXPECT_NEAR(rotated->transform().eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(rotated->transform().position().x, 1, 1e-4);

    GameObject* placed = Copies("BeamupCloudYellow").at(0);
    EXPECT_EQ(placed->transform().parent(), nullptr);
    EXPECT_NEAR(placed->transform().eulerAngles().y, 30, 1e-3);
    EXPECT_NEAR(placed->transform().position().z, 2, 1e-4);

    // The fourth form sets nothing: the template's local placement under the parent.
    GameObject* local = Copies("SmokeCircleBright").at(0);
    EXPECT_EQ(local->transform().parent(), &parent->transform());
    Vec3 lp = local->transform().localPosition();
    EXPECT_NEAR(lp.x, 0, 1e-5);
    EXPECT_NEAR(lp.y, 0.5, 1e-5);
    EXPECT_NEAR(local->transform().position().x, 10, 1e-4);
}

TEST_F(ParticleManagerTest, AParentThatGoesTakesTheCopyAndLeavesNothingBehind) {
    GameObject* early = Make("Early");
    GameObject* late = Make("Late");
    particles->StartParticle("CheckpointBlue", Vec3{0}, 1, &early->transform());
    particles->StartParticle("CheckpointPink", Vec3{0}, 1, &late->transform());
    Steps(1);
    Destroy(early);  // before its copy is made: none is made, not even at the root
    Steps(2);
    ASSERT_EQ(Copies("CheckpointPink").size(), 1u);
    Destroy(late);  // with its copy, before the copy's time is up
    Run(2);
    EXPECT_TRUE(Copies("CheckpointBlue").empty());
    EXPECT_TRUE(Copies("CheckpointPink").empty());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(ParticleManagerTest, AMissingEffectMakesNothingAndOnlyWarns) {
    int warnings = log.Count(LogLevel::WARNING);
    particles->StartParticle("Sparkles", Vec3{0}, 1, &stage->transform());
    Run(2);
    EXPECT_TRUE(Copies("Sparkles").empty());
    EXPECT_EQ(Count("load Prefabs/VFX/Sparkles missing"), 1);
    EXPECT_EQ(log.Count(LogLevel::WARNING), warnings + 1);
}

TEST_F(ParticleManagerTest, APendingRemovalWaitsWhileGameTimeStands) {
    particles->StartParticle("SmokeCircleBright", Vec3{0}, 1, &stage->transform());
    Steps(3);
    Ref<GameObject> copy(Copies("SmokeCircleBright").at(0));
    Time::SetTimeScale(0);
    Run(3);
    EXPECT_TRUE(copy);
    Time::SetTimeScale(1);
    Run(1.1);
    EXPECT_FALSE(copy);
}

}  // namespace
