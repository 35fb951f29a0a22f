// Per-frame cost of live tweens and of animators.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ComponentMethods.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Frames after the first (which starts everything), with allocations counted.
void TimeFrames(benchmark::State& state, Engine& e, int items) {
    e.Tick(1.0 / 60);
    long before = benchalloc::count;
    for (auto _ : state) e.Tick(1.0 / 60);
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * items);
}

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
    TimeFrames(state, e, n);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

struct Stride : Component {
    int puffs = 0;
    void Puff() { ++puffs; }
};
ENGINE_REGISTER_METHODS(Stride, m) {
    m.Method("Puff", &Stride::Puff);
}

// Walking characters: a looping clip of three tracks on two children, a stride
// event twice a loop, and a float condition checked every frame.
void BM_AnimatorUpdate(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    std::shared_ptr<const AnimatorController> controller =
        AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": {"WalkSpeed": 1.0},
      "clips": {"Walk": {"length": 0.6, "loop": true,
        "tracks": [{"path": "Model", "property": "position", "keys": [[0, 0, 0, 0], [0.3, 0, 0.1, 0], [0.6, 0, 0, 0]]},
                   {"path": "Model/Legs", "property": "rotation", "keys": [[0, -20, 0, 0], [0.3, 20, 0, 0], [0.6, -20, 0, 0]]},
                   {"path": "Model", "property": "scale", "keys": [[0, 1, 1, 1], [0.3, 1, 1.05, 1], [0.6, 1, 1, 1]]}],
        "events": [{"time": 0.1, "method": "Puff"}, {"time": 0.4, "method": "Puff"}]}},
      "states": [{"name": "Walk", "clip": "Walk", "transitions": [{"to": "Idle", "when": [["WalkSpeed", "<", 0.5]]}]},
                 {"name": "Idle"}]
    })"));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("walker");
        auto* model = GameObject::Create("Model", &go->transform());
        GameObject::Create("Legs", &model->transform());
        go->AddComponent<Stride>();
        go->AddComponent<Animator>()->SetController(controller);
    }
    TimeFrames(state, e, n);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(500);

}  // namespace
