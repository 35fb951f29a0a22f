// UI particles: the cost of one frame of a screen-wide effect (simulation on real
// time, the geometry rebuilt, the overlay gathered), and of the geometry rebuild
// alone, per live particle; allocations per frame once the effect is running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "BenchCanvas.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UI.h"
#include "game/services/UIParticleSystems.h"

using namespace engine;

namespace {

constexpr int PARTICLES = 500;

// A steady 500 rotating, sheet-animated particles on a canvas.
struct Effect {
    Engine engine;
    ParticleSystem* ps = nullptr;
    UIParticleSystems* ui = nullptr;

    Effect() {
        GameObject* canvas = bench::MakeCanvas();
        GameObject* go = GameObject::Create("Effect", &canvas->transform());
        ps = go->AddComponent<ParticleSystem>();
        ps->maxParticles = PARTICLES;
        ps->startLifetime = 2;
        ps->rateOverTime = PARTICLES;  // 500 a second for 2 s: the buffer stays full
        ps->startSpeed = Range(100, 400);
        ps->startRotation = Range(0, 360);
        ps->rotationOverLifetime = Range(-180, 180);
        ps->textureSheetAnimation.enabled = true;
        ps->textureSheetAnimation.tilesX = 4;
        ps->textureSheetAnimation.tilesY = 2;
        ui = go->AddComponent<UIParticleSystems>();
        ui->particleSprite = Sprite::Load("Sprites/UI#white");
        ui->Initialize();
        for (int i = 0; i < 180; ++i) engine.Tick(1.0 / 60);
        UI::Overlay();
    }
};

void BM_UIParticleFrame(benchmark::State& state) {
    Effect e;
    long before = benchalloc::count;
    for (auto _ : state) {
        e.engine.Tick(1.0 / 60);
        benchmark::DoNotOptimize(UI::Overlay().vertices.data());
    }
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.counters["particles"] = e.ps->particleCount();
    state.SetItemsProcessed(state.iterations() * e.ps->particleCount());
}
BENCHMARK(BM_UIParticleFrame)->Unit(benchmark::kMicrosecond);

void BM_UIParticleRebuild(benchmark::State& state) {
    Effect e;
    long before = benchalloc::count;
    for (auto _ : state) {
        e.ui->SetVerticesDirty();
        e.ui->Rebuild({0, 0, 10, 10}, nullptr);
        benchmark::DoNotOptimize(e.ui->mesh().vertices().data());
    }
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * e.ps->particleCount());
}
BENCHMARK(BM_UIParticleRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
