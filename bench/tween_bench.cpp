// Per-frame cost of live tweens and of animators.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Endless bobs on separate objects, as pick-ups and guards make them: every one
// of them moves its transform every frame.
void BM_TweenUpdate(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("bob");
        go->transform().SetPosition({float(i % 100), 0, float(i / 100)});
        Tween::BlendableMoveBy(go->transform(), {0, 0.5f, 0}, 0.5f + 0.001f * float(i % 500))
            .SetLoops(-1, LoopType::YOYO)
            .SetEase(Ease::IN_OUT_SINE);
    }
    e.Tick(1.0 / 60);
    long before = benchalloc::count;
    for (auto _ : state) e.Tick(1.0 / 60);
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

}  // namespace
