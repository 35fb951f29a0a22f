#include <filesystem>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/services/UIParticleSystems.h"

using engine::AssetStore;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

// The game's UI particle templates, on a canvas.
class UIParticleTemplatesTest : public enginetest::EngineTest {
protected:
    std::filesystem::path previousRoot;
    GameObject* canvas = nullptr;
    void SetUp() override {
        previousRoot = AssetStore::Root();
        AssetStore::ClearCache();
        AssetStore::SetRoot(TIPTOE_BINARY_DIR "/assets");
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        scene().Clear();
        AssetStore::ClearCache();
        AssetStore::SetRoot(previousRoot);
    }
    GameObject* Place(const char* path) {
        const auto* t = AssetStore::Load<engine::ObjectTemplate>(path);
        EXPECT_NE(t, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
        return t ? engine::Instantiate(*t, &canvas->transform()) : nullptr;
    }
    // Mean height of the live particles.
    static float MeanY(const ParticleSystem& ps) {
        float sum = 0;
        for (const auto& p : ps.particles()) sum += p.position.y;
        return ps.particleCount() ? sum / static_cast<float>(ps.particleCount()) : 0.f;
    }
};

TEST_F(UIParticleTemplatesTest, ConfettiShootsUpFallsBackAndBurstsAgainOnTheNextShowing) {
    GameObject* confetti = Place("Prefabs/VFX/UIConfetti");
    ASSERT_NE(confetti, nullptr);
    auto* ui = confetti->GetComponent<UIParticleSystems>();
    auto* ps = confetti->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ui && ps && ui->enabled());
    EXPECT_NE(ui->mainTexture(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0);
    engine::Time::SetTimeScale(0);  // behind a paused game too
    RunFor(0.3);
    int burst = ps->particleCount();
    EXPECT_GE(burst, 80);
    float high = MeanY(*ps);
    EXPECT_GT(high, 100.f);  // on its way up
    ui->Rebuild({0, 0, 10, 10}, nullptr);
    EXPECT_EQ(ui->mesh().vertices().size(), static_cast<size_t>(burst) * 4);
    RunFor(1.2);
    EXPECT_LT(MeanY(*ps), high);  // and falling back
    RunFor(2);
    EXPECT_EQ(ps->particleCount(), 0);
    confetti->SetActive(false);
    confetti->SetActive(true);
    RunFor(0.1);
    EXPECT_EQ(ps->particleCount(), burst);
}

TEST_F(UIParticleTemplatesTest, SparkleGlittersSteadily) {
    GameObject* sparkle = Place("Prefabs/VFX/UISparkle");
    ASSERT_NE(sparkle, nullptr);
    auto* ps = sparkle->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0);
    RunFor(3);
    EXPECT_GE(ps->particleCount(), 4);
    EXPECT_LE(ps->particleCount(), 16);
}

}  // namespace
