// Cost of object templates: copying a 200-object stage into the scene, and
// reading it from its text. The stage places one 4-object piece 49 times,
// each with its own position and an override, the way stage files are written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/time/Engine.h"

using namespace engine;

namespace {

struct BenchMarker : Component {
    int value = 0;
};

struct BenchGuard : Component {
    float speed = 1;
    std::vector<Vec3> points;
    Ref<GameObject> eye;
    Ref<BenchMarker> marker;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchMarker, r) {
    r.Field("value", &BenchMarker::value);
}
ENGINE_REGISTER_COMPONENT(BenchGuard, r) {
    r.Field("speed", &BenchGuard::speed)
        .Field("points", &BenchGuard::points)
        .Field("eye", &BenchGuard::eye)
        .Field("marker", &BenchGuard::marker);
}

namespace {

constexpr int PIECES = 49;
constexpr int OBJECTS = 1 + 3 + PIECES * 4;  // the stage, its floor, walls and exit, and the pieces

// A temporary asset root with the piece and the stage in it.
struct StageFiles {
    std::filesystem::path root;
    std::string stageText;
    StageFiles() {
        Log::SetStderrEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "Pieces");
        std::ofstream(root / "ProjectSettings.json") << R"({"layers": ["Default"], "tags": ["Untagged"]})";
        std::ofstream(root / "Pieces/Guard.json") << R"({
            "name": "Guard",
            "components": [{"type": "BenchGuard", "speed": 2, "points": [[0,0,0],[4,0,0],[4,0,4]],
                            "eye": "Body/Eye", "marker": "Body/Eye#BenchMarker"}],
            "children": [{"name": "Body", "children": [{"name": "Eye", "components": [{"type": "BenchMarker"}]}]},
                         {"name": "Feet", "position": [0, -1, 0]}]})";
        stageText =
            R"({"name": "Stage", "children": [{"name": "Floor"}, {"name": "Walls"}, {"name": "Exit"})";
        for (int i = 0; i < PIECES; ++i) {
            stageText += ",";
            stageText += R"({"template": "Pieces/Guard", "name": "Guard)" + std::to_string(i) +
                         R"(", "position": [)" + std::to_string(i) +
                         R"(, 0, 1], "set": {"BenchGuard.speed": 3}})";
        }
        stageText += "]}";
        std::ofstream(root / "Stage.json") << stageText;
        AssetStore::SetRoot(root);
    }
    ~StageFiles() { std::filesystem::remove_all(root); }
};

void BM_InstantiateTemplate200(benchmark::State& state) {
    StageFiles files;
    Engine e;
    const ObjectTemplate* stage = AssetStore::Load<ObjectTemplate>("Stage");
    if (!stage || stage->nodes().size() != OBJECTS) {
        state.SkipWithError("stage template did not load");
        return;
    }
    GameObject* parent = GameObject::Create("StageParent");
    for (auto _ : state) {
        GameObject* copy = Instantiate(*stage, &parent->transform());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Destroy(copy);
        e.scene().FlushDestroyed();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplate200(benchmark::State& state) {
    StageFiles files;
    Engine e;
    AssetStore::Load<ObjectTemplate>("Pieces/Guard");  // the piece is in the store, as after the first stage
    for (auto _ : state) {
        auto t = ObjectTemplate::Parse("Stage", files.stageText);
        benchmark::DoNotOptimize(t.get());
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_ParseTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
