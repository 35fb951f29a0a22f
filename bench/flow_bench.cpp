// The level lifecycle: one level load (old stage destroyed, stage and season
// scenery copied, the stage set up, four physics steps), and what fifty loads
// in one run leave behind in resident memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Engine.h"
#include "game/flow/GameManager.h"

using namespace engine;

namespace {

// A stage root with a LevelController and `pieces` plain objects in rows, and one scenery.
struct StageFolder {
    std::filesystem::path root;
    explicit StageFolder(int pieces) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-flowbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        Write("ProjectSettings.json", R"({"layers": ["Default"], "tags": ["Untagged"]})");
        std::string children;
        for (int i = 0; i < pieces; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Piece", "position": [)" +
                        std::to_string(i % 10) + ", 0, " + std::to_string(i / 10) + "]}";
        Write("Prefabs/Stages/Stage1.json",
              R"({"name": "Stage1", "components": ["LevelController"], "children": [)" + children + "]}");
        Write("Prefabs/Environment/0.json", R"({"name": "Scenery", "children": [)" + children + "]}");
        AssetStore::ClearCache();
        AssetStore::SetRoot(root);
    }
    ~StageFolder() {
        AssetStore::ClearCache();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
};

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void LoadOnce(Engine& e, GameManager* gm) {
    gm->StartCoroutine(gm->LoadLevel(true));
    for (int i = 0; i < 5; ++i) e.Tick(0.02);
}

void BM_LevelLoad(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    StageFolder folder(static_cast<int>(state.range(0)));
    PrefsScope store;
    Engine e;
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->objectParent = GameObject::Create("Stages");
    gm->LoadSavedProgress();
    LoadOnce(e, gm);
    for (auto _ : state) LoadOnce(e, gm);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// Resident memory after fifty more loads, once the first few have warmed the pools.
void BM_LevelLoadMemory(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    StageFolder folder(400);
    PrefsScope store;
    Engine e;
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->objectParent = GameObject::Create("Stages");
    gm->LoadSavedProgress();
    for (int i = 0; i < 5; ++i) LoadOnce(e, gm);
    Memory::WaitForRelease();  // each load hands memory back on a helper thread
    long before = ResidentKb();
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) LoadOnce(e, gm);
    Memory::WaitForRelease();
    state.counters["rss_growth_kb_per_50"] = double(ResidentKb() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_LevelLoadMemory)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
