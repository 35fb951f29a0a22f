// One frame of gameplay on the stress stage (StressStage.h) with 40 and with 80
// guards. Searches fall on every tenth frame, all cones at once, and the average
// carries their share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocCounter.h"
#include "StressStage.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/FieldOfView.h"

using namespace engine;
using stress::StressStage;

namespace {

// One stage at a time, kept from benchmark to benchmark while the guard count stays.
StressStage& TheStage(int guards) {
    static StressStage* s = nullptr;
    static int count = 0;
    if (!s || count != guards) {
        delete s;
        s = new StressStage(guards);
        count = guards;
    }
    return *s;
}

void GameplayFrame(benchmark::State& state, int guards) {
    StressStage& s = TheStage(guards);
    long before = benchalloc::count;
    for (auto _ : state) s.Frame();
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    int vertices = 0;
    for (FieldOfView* f : s.cones) vertices += f->mesh()->vertexCount();
    state.counters["cone_vertices"] = vertices;
    // 1 while the level is still being played: no cone has seen the player.
    state.counters["playing"] = s.gm->IsGameplay() ? 1 : 0;
    state.counters["guards"] = guards;
    state.SetItemsProcessed(state.iterations());
}

void BM_GameplayFrame40Guards(benchmark::State& state) {
    GameplayFrame(state, 40);
}
BENCHMARK(BM_GameplayFrame40Guards)->Unit(benchmark::kMicrosecond);

// Twice the guards on the same ground: the frame should cost no more than twice as much.
void BM_GameplayFrame80Guards(benchmark::State& state) {
    GameplayFrame(state, 80);
}
BENCHMARK(BM_GameplayFrame80Guards)->Unit(benchmark::kMicrosecond);

// Steady state over 10,000 frames (almost three minutes of play): how many frames
// allocated at all, and the most any one did.
void BM_GameplayFrame40GuardsNoAllocation(benchmark::State& state) {
    StressStage& s = TheStage(40);
    for (int i = 0; i < 120; ++i) s.Frame();  // past the first frames' growth
    long framesAllocating = 0, most = 0;
    for (auto _ : state) {
        long before = benchalloc::count;
        s.Frame();
        long n = benchalloc::count - before;
        framesAllocating += n > 0 ? 1 : 0;
        most = std::max(most, n);
    }
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["most_allocs_in_a_frame"] = static_cast<double>(most);
    state.counters["playing"] = s.gm->IsGameplay() ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameplayFrame40GuardsNoAllocation)->Unit(benchmark::kMicrosecond)->Iterations(10000);

}  // namespace
