// Particle systems without drawing: sheet frames, lifetime, emission timing,
// determinism, manual simulation, stop actions, simulation space, settings from JSON.
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// One row of the table below: the sheet's settings, an age from 0 at birth to 1 at the end of
// life, and the frame and rectangle expected. The rectangle holds the lower u and v, then the
// upper u and v, with row 0 starting at v = 0.
struct SheetCase {
    const char* name;
    int tilesX, tilesY;
    SheetMode mode;
    int row;
    float cycles, age;
    int frame;
    Vec4 rect;
};

TEST(TextureSheet, FrameAndRectangleOverLife) {
    // On a 4 by 2 sheet, 30% of 8 frames is 2.4, so frame 2. In a single row, 60% of 4 is 2.4, so
    // column 2, and row 1 adds 4 to make 6. Two cycles at 60% make 1.2, whose fraction 0.2 of 8 is
    // 1.6, so frame 1. Row 3 of a two-row sheet wraps to row 1, whose first frame is 2.
    const SheetCase cases[] = {
        {"whole sheet at 30%", 4, 2, SheetMode::WHOLE_SHEET, 0, 1, 0.3f, 2, {0.5f, 0, 0.75f, 0.5f}},
        {"single row 1 at 60%", 4, 2, SheetMode::SINGLE_ROW, 1, 1, 0.6f, 6, {0.5f, 0.5f, 0.75f, 1.f}},
        {"two cycles at 60% is 20%", 4, 2, SheetMode::WHOLE_SHEET, 0, 2, 0.6f, 1, {0.25f, 0, 0.5f, 0.5f}},
        {"birth is frame 0", 4, 2, SheetMode::WHOLE_SHEET, 0, 1, 0.f, 0, {0, 0, 0.25f, 0.5f}},
        {"the very end wraps to 0", 4, 2, SheetMode::WHOLE_SHEET, 0, 1, 1.f, 0, {0, 0, 0.25f, 0.5f}},
        {"row past the sheet wraps", 2, 2, SheetMode::SINGLE_ROW, 3, 1, 0.f, 2, {0, 0.5f, 0.5f, 1.f}},
        {"one tile", 1, 1, SheetMode::WHOLE_SHEET, 0, 3, 0.7f, 0, {0, 0, 1, 1}},
    };
    for (const SheetCase& c : cases) {
        TextureSheetAnimation a;
        a.enabled = true;
        a.tilesX = c.tilesX, a.tilesY = c.tilesY, a.mode = c.mode, a.rowIndex = c.row,
        a.cycleCount = c.cycles;
        int frame = a.FrameIndex(c.age, c.row);
        EXPECT_EQ(frame, c.frame) << c.name;
        // The rectangle is derived from the frame number alone: frame 6 of 4 columns is column 2
        // of row 1, and tiles are 0.25 wide and 0.5 high.
        Vec4 r = a.FrameRect(frame);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.rect[i], 1e-6f) << c.name << " component " << i;
    }
}

TEST(ParticleCurves, GradientAndCurveInterpolateAndHoldAtTheEnds) {
    Gradient g;
    g.colorKeys = {{0.f, Color(1, 0, 0)}, {1.f, Color(0, 0, 1)}};
    // The alpha keys stand at other times than the colour keys, so the two lists must be evaluated
    // independently. Halfway between 0.25 and 0.75 alpha is 0.5.
    g.alphaKeys = {{0.25f, 1.f}, {0.75f, 0.f}};
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
    // Before the first key and after the last one the nearest key's value holds, with no
    // extrapolation.
    EXPECT_EQ(g.Evaluate(0.1f).a, 1.f);
    EXPECT_EQ(g.Evaluate(0.9f).a, 0.f);
    // Without keys a gradient is white and a curve is 1, which change nothing when multiplied in.
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
    Curve c{{{0.f, 0.f}, {0.5f, 2.f}, {1.f, 1.f}}};
    EXPECT_NEAR(c.Evaluate(0.25f), 1.f, 1e-6f);
    // Halfway between the keys 2 at 0.5 and 1 at 1.0.
    EXPECT_NEAR(c.Evaluate(0.75f), 1.5f, 1e-6f);
    EXPECT_EQ(Curve{}.Evaluate(0.4f), 1.f);
}

class Particles : public enginetest::EngineTest {
protected:
    // A system with a fixed seed and no steady emission, so particles come only from the bursts,
    // rates or Emit calls a test adds. Several tests rely on the lifetime of one second and some
    // replace it.
    ParticleSystem* Make(const char* name = "Fx") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->autoRandomSeed = false;
        ps->randomSeed = 7;
        ps->rateOverTime = 0;
        ps->startLifetime = 1.f;
        ps->startSpeed = 1.f;
        return ps;
    }
};

TEST_F(Particles, BurstLivesItsLifetimeThenTheStopActionRunsOnce) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0.f, 25, 1, 0.01f}};
    int stopped = 0;
    ps->stopAction = StopAction::CALLBACK;
    ps->onStopped = [&] { ++stopped; };
    // The test does not call Play: the first engine frame sets the system going and fires the
    // burst at time 0.
    Tick(1);
    EXPECT_EQ(ps->particleCount(), 25);
    // One frame of 1/60 second out of a lifetime of one second. The burst's particles have aged
    // through the whole frame.
    EXPECT_NEAR(ps->particles()[0].normalizedAge(), 1.f / 60, 1e-4f);
    // About 0.92 seconds in, the duration of 0.5 is over but the particles still live. The stop
    // action has to wait for them, so the callback has not run yet.
    RunFor(0.9);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_FALSE(ps->isEmitting()) << "a non-looping system stops emitting after its duration";
    EXPECT_EQ(stopped, 0);
    // Now about 1.12 seconds in, past the lifetime of one second, so the last particle is gone and
    // the system counts as stopped.
    RunFor(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(ps->isStopped());
    // More frames after the stop must not run the callback again.
    RunFor(0.5);
    EXPECT_EQ(stopped, 1);
}

TEST_F(Particles, StopActionsDisableOrDestroyTheObject) {
    ParticleSystem* a = Make("Disabled");
    ParticleSystem* b = Make("Destroyed");
    for (ParticleSystem* ps : {a, b}) {
        ps->looping = false;
        ps->duration = 0.1f;
        ps->bursts = {{0.f, 1, 1, 0.01f}};
    }
    a->stopAction = StopAction::DISABLE;
    b->stopAction = StopAction::DESTROY;
    // A Ref reads as null once its object is destroyed, which makes it fit to test for that; b
    // itself must not be used after the run.
    Ref<GameObject> go = &b->gameObject();
    // Long enough for the 0.1 second duration and for the single particle to live out its one
    // second.
    RunFor(1.2);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(go.get(), nullptr);
}

TEST_F(Particles, RateEmitsAtExactMomentsWhateverTheFrameLength) {
    // Ten a second for one second, in one step or in many: the same particles.
    auto run = [this](int steps) {
        ParticleSystem* ps = Make();
        ps->rateOverTime = 10;
        ps->startLifetime = 5.f;
        ps->Simulate(0.f);
        // The last argument is false so that each step carries on from the one before.
        for (int i = 0; i < steps; ++i) ps->Simulate(1.f / static_cast<float>(steps), true, false);
        std::vector<float> ages;
        // The age is worked out backwards from the lifetime of 5 seconds, which also outlasts the
        // run, so no particle is lost before it is counted.
        for (const Particle& p : ps->particles()) ages.push_back(5.f - p.remainingLifetime);
        Destroy(&ps->gameObject());
        return ages;
    };
    std::vector<float> one = run(1), many = run(60);
    ASSERT_EQ(one.size(), 10u);
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        // Ten a second emits at 0.1, 0.2 and so on up to 1.0, so at the end the ages run from 0.9
        // down to 0. Particles born within a long step must be aged by the rest of that step, or
        // the single step would give them all one age.
        EXPECT_NEAR(one[i], 0.9f - 0.1f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(many[i], one[i], 1e-4f);
    }
}

TEST_F(Particles, SameSeedSameParticlesOtherSeedOthers) {
    auto positions = [this](uint32_t seed, bool autoSeed) {
        ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->autoRandomSeed = autoSeed;
        ps->shape.shape = ParticleShapeType::SPHERE;
        // A range of speeds and a sphere shape give the seed something to decide; with a fixed
        // speed from a point, seeds would be harder to tell apart.
        ps->startSpeed = Range(1, 3);
        ps->bursts = {{0.f, 30, 1, 0.01f}};
        ps->gravityModifier = 1;
        ps->Simulate(0.5f);
        std::vector<Vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    // Each call builds a new system and the positions are compared exactly, without a tolerance.
    EXPECT_EQ(positions(11, false), positions(11, false));
    EXPECT_NE(positions(11, false), positions(12, false));
    // With automatic seeding the seed comes from the engine's generator, so that has to be reset
    // before each of the two runs to get the same one twice.
    Random::Seed(99);
    auto a = positions(0, true);
    Random::Seed(99);
    EXPECT_EQ(a, positions(0, true)) << "automatic seeds follow engine::Random";
}

TEST_F(Particles, GravityFollowsTheExactCurveInAnyStepSize) {
    ParticleSystem* ps = Make();
    ps->shape.shape = ParticleShapeType::POINT;
    ps->simulationSpace = SimulationSpace::WORLD;
    ps->startSpeed = 0.f;
    ps->gravityModifier = 1.f;
    ps->startLifetime = 2.f;
    ps->Emit(1);
    // Two steps of 0.25 seconds must land on half of g times t squared, 0.125 g for t = 0.5.
    // Updating the speed and then the position in each step would give 0.1875 g, and the reverse
    // order 0.0625 g.
    ps->Simulate(0.25f, true, false);
    ps->Simulate(0.25f, true, false);
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * ParticleSystem::GRAVITY * 0.25f, 1e-4f);
}

TEST_F(Particles, ManualSimulationPausesTheSystemsOwnClock) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30;
    ps->startLifetime = 10.f;
    // Thirty a second for one second gives 30, and a lifetime of 10 seconds keeps them all alive
    // through the test, so the counts only grow.
    ps->Simulate(1.f, false, true);
    int n = ps->particleCount();
    EXPECT_EQ(n, 30);
    EXPECT_TRUE(ps->isPaused());
    // Half a second of engine frames, which would add 15 particles if the system were still
    // running by itself.
    Tick(30);
    EXPECT_EQ(ps->particleCount(), n) << "engine frames do not advance it any more";
    // Continues the same simulation by half a second: 30 + 15 = 45.
    ps->Simulate(0.5f, false, false);
    EXPECT_EQ(ps->particleCount(), 45);
    // Play gives the system back to the engine's clock, and the next 30 frames add another 15.
    ps->Play();
    Tick(30);
    EXPECT_EQ(ps->particleCount(), 60);
}

TEST_F(Particles, WithChildrenReachesChildSystems) {
    ParticleSystem* parent = Make("Parent");
    auto* child = GameObject::Create("Child", &parent->transform())->AddComponent<ParticleSystem>();
    for (ParticleSystem* ps : {parent, child}) {
        ps->autoRandomSeed = false;
        ps->rateOverTime = 10;
        ps->startLifetime = 10.f;
    }
    // The first argument is false, so only the parent is simulated. The child is then stopped and
    // emptied, to give the next call a known start.
    parent->Simulate(1.f, false, true);
    child->Stop(false, true);
    EXPECT_EQ(child->particleCount(), 0);
    // With children included, the child restarts too although it was stopped, and emits 10 in its
    // one second.
    parent->Simulate(1.f, true, true);
    EXPECT_EQ(child->particleCount(), 10);
    parent->Stop(true, true);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->simulationSpace = SimulationSpace::WORLD;
    for (ParticleSystem* ps : {local, world}) {
        ps->shape.shape = ParticleShapeType::POINT;
        ps->startSpeed = 0.f;
        ps->Emit(1);
        // The emitter moves only after the particle exists; moved earlier, both systems would have
        // emitted at the new place.
        ps->transform().SetPosition({5, 0, 0});
    }
    // Stored positions are in the system's own simulation space, so both are converted to world
    // space before they are compared.
    Vec3 l = Vec3(local->SimulationToWorld() * Vec4(local->particles()[0].position, 1));
    Vec3 w = Vec3(world->SimulationToWorld() * Vec4(world->particles()[0].position, 1));
    EXPECT_NEAR(l.x, 5.f, 1e-5f);
    EXPECT_NEAR(w.x, 0.f, 1e-5f);
}

TEST_F(Particles, ScalingModeDecidesWhatTheObjectsScaleTouches) {
    // Parent and object are both scaled by 2. HIERARCHY applies both for 2 * 2 = 4, LOCAL only the
    // object's own 2, and SHAPE leaves the particle's size of 1 alone.
    struct Case {
        ScalingMode mode;
        float size;
    };
    for (Case c :
         {Case{ScalingMode::HIERARCHY, 4.f}, Case{ScalingMode::LOCAL, 2.f}, Case{ScalingMode::SHAPE, 1.f}}) {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().SetLocalScale(Vec3(2));
        auto* ps = GameObject::Create("Fx", &parent->transform())->AddComponent<ParticleSystem>();
        ps->transform().SetLocalScale(Vec3(2));
        ps->scalingMode = c.mode;
        ps->startSize = 1.f;
        ps->Emit(1);
        EXPECT_NEAR(ps->GetCurrentSize(ps->particles()[0]), c.size, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(Particles, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 5;
    ps->bursts = {{0.f, 50, 1, 0.01f}};
    ps->Simulate(0.1f);
    // The burst asks for 50 but only 5 fit, and the rest are dropped.
    EXPECT_EQ(ps->particleCount(), 5);
    Particle buf[3];
    // The copy stops at the buffer's length, 3, and returns how many it wrote.
    EXPECT_EQ(ps->GetParticles(buf, 3), 3);
}

TEST_F(Particles, OverLifetimeSettingsShapeColourAndSize) {
    ParticleSystem* ps = Make();
    ps->startColor = Color(1, 1, 1, 1);
    ps->startSize = 2.f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.f}};
    ps->Emit(1);
    // Restarting is off, as it would not continue with the particle emitted by hand.
    ps->Simulate(0.25f, true, false);
    const Particle& p = ps->particles()[0];
    // At 0.25 of a one second life both curves are at 0.75, so alpha is 1 * 0.75 and size 2 * 0.75
    // = 1.5. The curves multiply the start values and do not replace them.
    EXPECT_NEAR(ps->GetCurrentColor(p).a, 0.75f, 1e-4f);
    EXPECT_NEAR(ps->GetCurrentSize(p), 1.5f, 1e-4f);
}

// Settings as an object template writes them.
struct JsonCtx : LoadContext {
    // Keeps the latest message, for the test to compare word for word.
    std::string fault;
    void Fail(const std::string& m) override { fault = m; }
    void DeferReference(const std::string&, std::function<bool(GameObject*)>) override {}
};

TEST_F(Particles, SettingsReadFromTemplateValues) {
    const ComponentType* t = ComponentRegistry::Find("ParticleSystem");
    ASSERT_NE(t, nullptr);
    auto* ps = static_cast<ParticleSystem*>(t->add(*GameObject::Create("Fx")));
    // Sets one field the way the template loader would and returns an empty string on success or
    // the message on failure. A new context for each call keeps one field's fault from showing up
    // in the next.
    auto set = [&](const char* field, const char* json) {
        JsonCtx ctx;
        bool ok = t->FindField(field)->set(ps, nlohmann::json::parse(json), ctx);
        return ok ? std::string() : ctx.fault;
    };
    EXPECT_EQ(set("startLifetime", "[1, 2]"), "");
    // An array of two numbers is read as the two ends of a range.
    EXPECT_EQ(ps->startLifetime.max, 2.f);
    // Each end of a colour range may be written as a hex string or as an array of components, and
    // the two forms may be mixed.
    EXPECT_EQ(set("startColor", R"({"min": "#FF0000", "max": [0, 0, 1, 0.5]})"), "");
    EXPECT_EQ(ps->startColor.max.a, 0.5f);
    EXPECT_EQ(set("shape", R"({"shape": "BOX", "boxSize": [1, 2, 3]})"), "");
    EXPECT_EQ(ps->shape.shape, ParticleShapeType::BOX);
    EXPECT_EQ(
        set("textureSheetAnimation", R"({"enabled": true, "tilesX": 4, "tilesY": 2, "mode": "SINGLE_ROW"})"),
        "");
    // The frame count is that of the whole sheet, 4 * 2, even in SINGLE_ROW mode.
    EXPECT_EQ(ps->textureSheetAnimation.frameCount(), 8);
    // Each key is a pair of time and value.
    EXPECT_EQ(set("colorOverLifetime", R"({"colors": [[0, "#FFFFFF"], [1, "#000000"]], "alphas": [[1, 0]]})"),
              "");
    EXPECT_EQ(ps->colorOverLifetime.colorKeys.size(), 2u);
    EXPECT_EQ(set("bursts", R"([{"time": 0.5, "count": 3}])"), "");
    EXPECT_EQ(ps->bursts[0].count, 3);
    EXPECT_EQ(set("simulationSpace", R"("WORLD")"), "");

    // Misspelt or invalid settings have to be refused with a message that names the field. "size"
    // is unknown here because the box's field is "boxSize".
    EXPECT_EQ(set("shape", R"({"shape": "BOX", "size": 2})"), "unknown field \"size\"");
    EXPECT_EQ(set("shape", R"({"radius": "big"})"), "radius: expected a number");
    EXPECT_EQ(set("textureSheetAnimation", R"({"tilesX": 0})"), "tilesX and tilesY must be at least 1");
    EXPECT_EQ(set("shape", R"({"shape": "DONUT"})"), "shape: unknown value \"DONUT\"");
}

}  // namespace
