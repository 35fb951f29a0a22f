// Per-frame cost of the engine core: waiting routines and empty Update hooks.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

struct Host : Component {};
struct Empty : Component {
    void Update() override {}
};

Routine WaitLong() {
    co_await WaitForSeconds(1e6);
}
Routine WaitFrames() {
    for (;;) co_await NextFrame();
}

void BM_WaitingRoutineFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host->StartCoroutine(WaitLong());
    e.Tick(1.0 / 60);
    long before = benchalloc::count;
    for (auto _ : state) e.Tick(1.0 / 60);
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WaitingRoutineFrame)->Arg(10000);

void BM_NextFrameRoutineFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host->StartCoroutine(WaitFrames());
    e.Tick(1.0 / 60);
    e.Tick(1.0 / 60);
    long before = benchalloc::count;
    for (auto _ : state) e.Tick(1.0 / 60);
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NextFrameRoutineFrame)->Arg(10000);

void BM_EmptyUpdateFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Empty>();
    e.Tick(1.0 / 60);
    long before = benchalloc::count;
    for (auto _ : state) e.Tick(1.0 / 60);
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyUpdateFrame)->Arg(5000);

}  // namespace

// What handing memory back costs (on a helper thread, after a load): the heap trimmed.
void BM_ReleaseFree(benchmark::State& state) {
    for (auto _ : state) {
        engine::Memory::ReleaseFree();
        engine::Memory::WaitForRelease();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReleaseFree)->Unit(benchmark::kMicrosecond);

// Reading what the process takes (the kernel's totals and the allocator's).
void BM_MemoryMeasure(benchmark::State& state) {
    engine::Memory::Usage u;
    for (auto _ : state) benchmark::DoNotOptimize(u = engine::Memory::Measure());
    state.counters["private_dirty_mb"] = static_cast<double>(u.privateDirtyKb) / 1024.0;
    state.counters["heap_in_use_mb"] = static_cast<double>(u.heapInUseKb) / 1024.0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryMeasure)->Unit(benchmark::kMicrosecond);
