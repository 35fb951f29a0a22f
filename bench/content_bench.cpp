// The real stages: copying one (stage and season scenery, what a level load does
// between its physics steps) and one frame of play on Stage 3 (the player, the
// patrolling guard and its cone, the pick-ups, the physics step), with the heap
// allocations of a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"

using namespace engine;

namespace {

// The build's asset folder (beside the benchmark's own folder), else the sources.
std::filesystem::path Assets() {
    std::error_code ec;
    std::filesystem::path built =
        std::filesystem::canonical("/proc/self/exe", ec).parent_path().parent_path() / "assets";
    if (!ec && std::filesystem::is_directory(built)) return built;
    return std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets";
}

struct Game {
    LogCapture quiet;
    PrefsScope prefs{Prefs::InMemory()};
    Engine engine;
    GameManager* gm = nullptr;
    GameObject* stages = nullptr;
    Game() {
        engine.headless = true;
        AssetStore::ClearCache();
        AssetStore::SetRoot(Assets());
        engine.SetPhysics(std::make_unique<PhysicsWorld>());
        GameObject* managers = GameObject::Create("Managers");
        gm = managers->AddComponent<GameManager>();
        managers->AddComponent<UIManager>()->SetEnabled(false);  // no boot
        stages = GameObject::Create("Stages");
        gm->objectParent = stages;
    }
    ~Game() { AssetStore::ClearCache(); }
};

int CountObjects(const Transform& t) {
    int n = 1;
    for (const Transform* c : t.children()) n += CountObjects(*c);
    return n;
}

void BM_StageCopy(benchmark::State& state) {
    Game game;
    std::string path = "Prefabs/Stages/Stage" + std::to_string(state.range(0));
    const auto* stage = AssetStore::Load<ObjectTemplate>(path);
    const auto* scenery = AssetStore::Load<ObjectTemplate>("Prefabs/Environment/0");
    if (!stage || !scenery) {
        state.SkipWithError("no stage");
        return;
    }
    int objects = 0;
    for (auto _ : state) {
        GameObject* root = Instantiate(*stage, &game.stages->transform());
        Instantiate(*scenery, &root->transform());
        objects = CountObjects(root->transform());
        state.PauseTiming();
        Destroy(root);
        game.engine.Tick(0.02);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_StageCopy)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A stage's load as the first of a process: the asset cache empty, so the stage's
// and the scenery's files are read and compiled, then copied into the scene, with
// the load's four physics steps. Timed from the start of the load to the stage in
// place; the very first iteration (the process's own first load) is reported too.
void BM_FirstStageLoad(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    static bool firstOfProcess = true;
    static double first = -1;
    static int64_t firstStage = -1;  // reported only beside the stage it was
    for (auto _ : state) {
        Game game;
        game.gm->SetLevel(static_cast<int>(state.range(0)));
        auto t0 = Clock::now();
        game.gm->StartCoroutine(game.gm->LoadLevel(false));
        for (int i = 0; i < 5; ++i) game.engine.Tick(0.02);  // one physics step each
        if (!game.gm->LevelController()) {
            state.SkipWithError("the stage did not load");
            return;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        if (firstOfProcess) first = seconds * 1e3, firstStage = state.range(0);
        firstOfProcess = false;
    }
    if (first >= 0 && firstStage == state.range(0)) state.counters["first_of_process_ms"] = first;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstStageLoad)->Arg(1)->Arg(25)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Stage3Frame(benchmark::State& state) {
    Game game;
    game.gm->SetLevel(3);
    game.gm->StartCoroutine(game.gm->LoadLevel(false));
    for (int i = 0; i < 10; ++i) game.engine.Tick(1.0 / 60);
    if (!game.gm->LevelController()) {
        state.SkipWithError("Stage 3 did not load");
        return;
    }
    game.gm->SetIsGameplay(true);
    for (int i = 0; i < 120; ++i) game.engine.Tick(1.0 / 60);  // warm: every buffer at its size
    long before = benchalloc::count.load();
    for (auto _ : state) game.engine.Tick(1.0 / 60);
    state.counters["allocs/frame"] =
        static_cast<double>(benchalloc::count.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Stage3Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
