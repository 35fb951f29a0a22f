// The renderer on a stage-like frame (300 boxes, 20 translucent fans rebuilt
// every frame, 300 particles, a UI of 200 quads and 50 texts), drawn offscreen
// with Mesa's llvmpipe. Run on two cores as the targets assume:
//   taskset -c 0,1 build/cmake-bench/render_bench
// items_per_second is frames per second (GPU work included: every frame is
// finished and presented); renderer_cpu_ms is the renderer's own work per frame
// (gathering, culling, sorting, building instances and particle quads), apart
// from the driver; submit_ms is the time spent issuing GL calls.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "AllocCounter.h"
#include "bench/scenes/StageBench.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"

using namespace engine;
using bench::StageBench;
using bench::StageBenchSize;

namespace {

// CPU time of the whole process (the driver's rasteriser threads included), ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void StageFrame(benchmark::State& state, bool synced, bool fullStage = false) {
    Log::SetStderrEnabled(false);
    WindowConfig config;
    config.width = static_cast<int>(state.range(0));
    config.height = static_cast<int>(state.range(1));
    config.offscreen = true;
    config.vsync = false;
    config.highDpi = false;
    std::unique_ptr<Window> window = Window::Open(config);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Screen::Reset();
    Screen::SetDrawableSize(window->width(), window->height(), window->width(), window->height(), 96.f);
    {
        Engine engine;
        auto owned = std::make_unique<Renderer>();
        Renderer* renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        StageBenchSize size;
        size.fullStage = fullStage;
        StageBench stage(size);
        renderer->SetOverlayProvider([&] { return &stage.overlay(); });
        float t = 0;
        auto frame = [&] {
            t += 1.f / 60.f;
            stage.Update(t);
            engine.Tick(1.0 / 60.0);
            // Synced: wait for every frame, as a window's swap does with a software
            // rasteriser. Otherwise frames overlap as far as the driver lets them.
            if (synced)
                renderer->Finish();
            else
                renderer->Flush();
            window->Present();
        };
        for (int i = 0; i < 30; ++i) frame();  // uploads, caches, llvmpipe's shader compiles
        renderer->Finish();

        double prepare = 0, submit = 0;
        long allocs = benchalloc::count;
        double cpu0 = ProcessCpuMs();
        for (auto _ : state) {
            frame();
            prepare += renderer->stats().prepareMs;
            submit += renderer->stats().submitMs;
        }
        auto n = static_cast<double>(state.iterations());
        const RenderStats& s = renderer->stats();
        state.counters["renderer_cpu_ms"] = prepare / n;
        state.counters["submit_ms"] = submit / n;
        // All threads: what the frame costs the machine, whatever else runs on it.
        state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu0) / n;
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["instances"] = s.instances;
        state.counters["particles"] = s.particles;
        state.counters["allocs/frame"] = static_cast<double>(benchalloc::count - allocs) / n;
        state.SetItemsProcessed(state.iterations());
        RenderSettings::Reset();
    }
    window.reset();
    Screen::Reset();
}
void BM_StageFrame(benchmark::State& state) {
    StageFrame(state, false);
}
void BM_StageFrameSynced(benchmark::State& state) {
    StageFrame(state, true);
}
// The same with a ground under everything, the sky and guard bodies with blob
// shadows: two more whole-screen fills.
void BM_FullStageFrame(benchmark::State& state) {
    StageFrame(state, false, true);
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_FullStageFrame)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_StageFrameSynced)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The CPU side of one particle system of 300 live particles, per frame.
void BM_ParticleSystemAdvance(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine;
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->autoRandomSeed = false;
    ps->rateOverTime = 300;
    ps->startLifetime = 1.f;
    ps->gravityModifier = 0.5f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
    ps->Simulate(1.f);
    for (auto _ : state) ps->Simulate(1.f / 60.f, false, false);
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_ParticleSystemAdvance);

}  // namespace
