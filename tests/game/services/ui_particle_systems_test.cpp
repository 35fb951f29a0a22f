#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/time/Engine.h"
#include "game/services/UIParticleSystems.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::SheetMode;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// One still particle of size 10 at (5, 5), living 1 s, made when asked.
class UIParticleSystemsTest : public enginetest::EngineTest {
protected:
    engine::Image texture{4, 4};
    GameObject* go = nullptr;
    ParticleSystem* ps = nullptr;

    void SetUp() override {
        go = GameObject::Create("Confetti");
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionEnabled = false;
        ps->startSpeed = 0;
        ps->startSize = 10;
        ps->startLifetime = 1;
        ps->shape.shape = engine::ParticleShapeType::BOX;
        ps->shape.boxSize = Vec3(0);
        ps->shape.position = Vec3(5, 5, 0);
    }
    UIParticleSystems* AddGraphic() {
        auto* g = go->AddComponent<UIParticleSystems>();
        g->particleTexture = &texture;
        g->Initialize();  // again, now that it has a texture: the uv rectangle is taken at set-up
        return g;
    }
    // The geometry as the canvas would ask for it now.
    static const std::vector<engine::UIVertex>& Build(UIParticleSystems& g) {
        g.SetVerticesDirty();
        g.Rebuild({0, 0, 100, 100}, nullptr);
        return g.mesh().vertices();
    }
    void Sheet(int x, int y, SheetMode mode, int row = 0, float cycles = 1) {
        ps->textureSheetAnimation.enabled = true;
        ps->textureSheetAnimation.tilesX = x;
        ps->textureSheetAnimation.tilesY = y;
        ps->textureSheetAnimation.mode = mode;
        ps->textureSheetAnimation.rowIndex = row;
        ps->textureSheetAnimation.cycleCount = cycles;
    }
    // Emits one particle and ages it to `age` of its life.
    void EmitAged(float age) {
        ps->Emit(1);
        if (age > 0) ps->Simulate(age, false, false);
    }
};

void ExpectCorners(const std::vector<engine::UIVertex>& v, std::initializer_list<Vec2> want,
                   float eps = 1e-4f) {
    ASSERT_EQ(v.size(), want.size());
    size_t i = 0;
    for (Vec2 w : want) {
        EXPECT_NEAR(v[i].position.x, w.x, eps) << "vertex " << i;
        EXPECT_NEAR(v[i].position.y, w.y, eps) << "vertex " << i;
        ++i;
    }
}

TEST_F(UIParticleSystemsTest, AnUnrotatedParticleIsAnAxisAlignedQuadOverTheWholeImage) {
    UIParticleSystems* g = AddGraphic();
    EmitAged(0);
    const auto& v = Build(*g);
    ExpectCorners(v, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].uv, uvs[i]) << i;
    EXPECT_EQ(g->mesh().indices().size(), 6u);
}

TEST_F(UIParticleSystemsTest, ARotatedParticleTurnsItsCornersTheOtherWay) {
    ps->startRotation = 90;
    UIParticleSystems* g = AddGraphic();
    EmitAged(0);
    ExpectCorners(Build(*g), {{0, 10}, {10, 10}, {10, 0}, {0, 0}});
}

TEST_F(UIParticleSystemsTest, SheetFramesFollowTheParticlesAge) {
    struct Case {
        SheetMode mode;
        int row;
        float cycles;
        float age;
        Vec4 uv;
    } cases[] = {
        {SheetMode::WHOLE_SHEET, 0, 1, 0.3f, {0.5f, 0, 0.75f, 0.5f}},   // frame 2
        {SheetMode::SINGLE_ROW, 1, 1, 0.6f, {0.5f, 0.5f, 0.75f, 1.f}},  // frame 6
        {SheetMode::WHOLE_SHEET, 0, 2, 0.6f, {0.25f, 0, 0.5f, 0.5f}},   // progress 0.2: frame 1
    };
    for (const Case& c : cases) {
        ps->Clear(false);
        Sheet(4, 2, c.mode, c.row, c.cycles);
        UIParticleSystems* g = AddGraphic();
        EXPECT_EQ(g->sheetFrames(), 8);
        EmitAged(c.age);
        const auto& v = Build(*g);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(v[0].uv.x, c.uv.x, 1e-5f) << c.age;
        EXPECT_NEAR(v[0].uv.y, c.uv.y, 1e-5f) << c.age;
        EXPECT_NEAR(v[2].uv.x, c.uv.z, 1e-5f) << c.age;
        EXPECT_NEAR(v[2].uv.y, c.uv.w, 1e-5f) << c.age;
        engine::Destroy(g);
        Tick();
    }
}

TEST_F(UIParticleSystemsTest, ASheetSwitchedOnAfterSetUpIsCountedWhenDrawn) {
    UIParticleSystems* g = AddGraphic();
    EXPECT_EQ(g->sheetFrames(), 0);
    Sheet(4, 2, SheetMode::WHOLE_SHEET);
    EmitAged(0.3f);
    const auto& v = Build(*g);
    EXPECT_EQ(g->sheetFrames(), 8);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].uv.x, 0.5f, 1e-5f);
    // Re-tiled later: counted again, not reduced by the old count.
    ps->textureSheetAnimation.tilesX = 2;
    ps->textureSheetAnimation.tilesY = 1;
    const auto& w = Build(*g);
    EXPECT_EQ(g->sheetFrames(), 2);
    EXPECT_NEAR(w[0].uv.x, 0.f, 1e-5f);  // progress 0.3 of two frames: frame 0
    EXPECT_NEAR(w[2].uv.x, 0.5f, 1e-5f);
}

TEST_F(UIParticleSystemsTest, AnInactiveObjectDrawsNothing) {
    UIParticleSystems* g = AddGraphic();
    EmitAged(0);
    go->SetActive(false);
    EXPECT_TRUE(Build(*g).empty());
}

TEST_F(UIParticleSystemsTest, ItKeepsAnimatingAtTimeScaleZero) {
    ps->emissionEnabled = true;
    ps->rateOverTime = 20;
    ps->startSpeed = 30;
    ps->shape.shape = engine::ParticleShapeType::CONE;
    ps->Play(false);
    UIParticleSystems* g = AddGraphic();
    engine::Time::SetTimeScale(0);
    Tick(30);
    ASSERT_GT(ps->particleCount(), 0);
    float y0 = Build(*g)[0].position.y;
    Tick(10);
    EXPECT_NE(Build(*g)[0].position.y, y0);
}

TEST_F(UIParticleSystemsTest, SetUpHidesTheSystemFromThe3DViewAndTakesTheMaterialsTexture) {
    engine::Material material;
    material.mainTexture = &texture;
    auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetSharedMaterial(&material);
    ps->scalingMode = engine::ScalingMode::HIERARCHY;
    auto* g = go->AddComponent<UIParticleSystems>();
    EXPECT_EQ(g->particleTexture, &texture);
    EXPECT_EQ(g->mainTexture(), &texture);
    EXPECT_EQ(g->uvRect(), Vec4(0, 0, 1, 1));
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader, engine::MaterialShader::HIDDEN);
    EXPECT_EQ(ps->scalingMode, engine::ScalingMode::LOCAL);
    EXPECT_FALSE(g->raycastTarget());
}

TEST_F(UIParticleSystemsTest, WithoutAnythingToDrawWithTheUvsStayEmpty) {
    auto* g = go->AddComponent<UIParticleSystems>();
    EXPECT_TRUE(g->enabled());
    EXPECT_EQ(g->mainTexture(), nullptr);
    EXPECT_EQ(g->uvRect(), Vec4(0, 0, 0, 0));
    EXPECT_NE(go->GetComponent<engine::ParticleSystemRenderer>(), nullptr);  // added to hide the system
}

TEST_F(UIParticleSystemsTest, WithoutAParticleSystemItSwitchesItselfOff) {
    auto* g = GameObject::Create("bare")->AddComponent<UIParticleSystems>();
    EXPECT_FALSE(g->enabled());
    EXPECT_FALSE(g->Initialize());
}

TEST_F(UIParticleSystemsTest, MoreParticlesThanTheBufferDrawOnlyWhatItHolds) {
    ps->maxParticles = 3;
    UIParticleSystems* g = AddGraphic();
    ps->maxParticles = 10;
    ps->Emit(5);
    EXPECT_EQ(Build(*g).size(), 12u);
}

TEST_F(UIParticleSystemsTest, PlayOnEnableBurstsAgainOnEveryShowing) {
    ps->bursts = {engine::Burst{0, 7, 1, 0.01f}};
    ps->emissionEnabled = true;
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 0.5f;
    UIParticleSystems* g = AddGraphic();
    g->playOnEnable = true;
    go->SetActive(false);
    go->SetActive(true);
    Tick();
    EXPECT_EQ(ps->particleCount(), 7);
    RunFor(2);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(false);
    go->SetActive(true);
    Tick();
    EXPECT_EQ(ps->particleCount(), 7);
}

}  // namespace
