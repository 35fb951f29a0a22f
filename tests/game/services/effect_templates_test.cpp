#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/core/Const.h"

using namespace engine;

namespace {

// The game's own effect templates and skies, from the source tree's asset folder.
class EffectTemplatesTest : public enginetest::EngineTest {
protected:
    std::filesystem::path previousRoot;
    void SetUp() override {
        previousRoot = AssetStore::Root();
        AssetStore::ClearCache();
        AssetStore::SetRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
    }
};

TEST_F(EffectTemplatesTest, EachEffectPlaysOnceAndRemovesItself) {
    for (const char* name : {"CheckpointBlue", "CheckpointPink", "BeamupCloudYellow", "SmokeCircleBright"}) {
        SCOPED_TRACE(name);
        const auto* t = AssetStore::Load<ObjectTemplate>(std::string(Const::PARTICLE_PATH) + name);
        ASSERT_NE(t, nullptr);
        GameObject* copy = Instantiate(*t);
        ASSERT_NE(copy, nullptr);
        auto* ps = copy->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        auto* renderer = copy->GetComponent<ParticleSystemRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->material, nullptr);
        EXPECT_NE(renderer->material->name, "Missing");
        Tick(6);
        EXPECT_GT(ps->particleCount(), 0);
        Ref<GameObject> kept(copy);
        RunFor(1.5);  // every effect is over within a second and a half
        EXPECT_FALSE(kept);
    }
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

TEST_F(EffectTemplatesTest, TheThreeSeasonSkiesAreSkies) {
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        Material* sky = AssetStore::Load<Material>("Materials/Sky/Season" + std::to_string(s));
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->shader, MaterialShader::SKY);
    }
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

}  // namespace
