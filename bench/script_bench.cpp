// Cost of observing and driving a headless run: one trace event (stamped,
// matched against nothing, written as a JSON line), the script runner's share of
// a frame while it waits, and a whole headless frame of the game's main scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/time/Engine.h"
#include "game/app/AppScriptHost.h"
#include "game/app/AppServices.h"

using namespace engine;

namespace {

void BM_TraceEventToFile(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    TraceRecorder recorder(e);
    std::string error;
    recorder.Open("/dev/null", error);
    int n = 0;
    recorder.SetListener([&n](const TraceRecorder::Event&) { ++n; });
    for (auto _ : state) Trace::Emit("sfx", {{"clip", "Accept"}});
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceEventToFile);

// A frame of `wait 600` costs the runner one clock comparison.
void BM_ScriptRunnerWaitFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine e;
    AppScriptHost host(e);
    Script script;
    ScriptError error;
    ParseScript("wait 86400\n", script, error);
    ScriptRunner runner(std::move(script), host, e);
    runner.BeforeFrame();
    for (auto _ : state) runner.BeforeFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptRunnerWaitFrame);

// One headless frame of the game as the shell builds it (services, main scene,
// trace), after the boot: the cost of a simulated frame of the menu.
void BM_HeadlessMenuFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    AssetStore::SetRoot(TIPTOE_SOURCE_DIR "/assets");
    Engine e;
    e.headless = true;
    TraceRecorder recorder(e);
    AppServices services(e, true, nullptr);
    if (const auto* t = AssetStore::Load<ObjectTemplate>("Scenes/Main")) Instantiate(*t);
    for (int i = 0; i < 600; ++i) e.Tick(1.0 / 60);  // through the boot
    for (auto _ : state) e.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessMenuFrame);

}  // namespace
