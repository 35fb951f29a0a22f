#include "game/app/App.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"
#include "engine/platform/GlDriverWarmUp.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/SdlSession.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Engine.h"
#include "game/app/AppScriptHost.h"
#include "game/app/AppServices.h"
#include "game/app/RenderBench.h"
#include "game/app/ResultKeys.h"
#include "game/app/ScreenshotStates.h"
#include "game/app/SessionRecorder.h"
#include "game/core/UserData.h"
#include "game/stage/StageReloader.h"

namespace {

// What the command line asks for, worked out once.
struct RunPlan {
    std::string scriptName;  // for messages: the file, or "--state NAME"
    std::string scriptText;
    bool hasScript = false;
    bool headless = false;
    bool offscreen = false;
    int startLevel = 0;
};

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

bool MakePlan(const CommandLine& o, RunPlan& plan) {
    plan.headless = o.headless || !o.screenshotFile.empty();
    plan.offscreen = o.renderOffscreen || !o.screenshotFile.empty();
    plan.startLevel = o.startLevel;
    if (!o.screenshotFile.empty()) {
        const ScreenshotState& state =
            o.state.empty() ? DefaultScreenshotState() : *FindScreenshotState(o.state);
        plan.scriptName = "--state " + state.name;
        plan.scriptText = state.prelude + "\nscreenshot \"" + o.screenshotFile.string() + "\"\n";
        plan.hasScript = true;
        if (plan.startLevel == 0) plan.startLevel = state.startLevel;
    } else if (!o.scriptFile.empty()) {
        plan.scriptName = o.scriptFile.string();
        plan.hasScript = true;
        if (!ReadFile(o.scriptFile, plan.scriptText)) {
            std::fprintf(stderr, "tiptoe: cannot read %s\n", plan.scriptName.c_str());
            return false;
        }
    }
    return true;
}

// Headless runs never touch the player's own save unless a folder is named;
// neither does --start-level, which would overwrite it.
std::unique_ptr<engine::Prefs> OpenStore(const CommandLine& o, const RunPlan& plan) {
    if (!o.dataDir.empty()) return engine::Prefs::Open(o.dataDir);
    if (plan.headless || plan.startLevel > 0) return engine::Prefs::InMemory();
    return engine::Prefs::OpenDefault();
}

uint64_t SeedFor(const CommandLine& o, bool headless) {
    if (o.seed) return *o.seed;
    if (headless) return DEFAULT_HEADLESS_SEED;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The game's one scene; an empty scene when the template is missing, so the
// shell runs before (and without) the game's own layers. The template's top
// object stands for the scene: its children become the scene's roots, so paths
// read Canvas/MainMenu/Play. The top object stays, a root of its own.
void LoadMainScene() {
    const auto* scene = engine::AssetStore::Load<engine::ObjectTemplate>(MAIN_SCENE);
    if (!scene) {
        engine::Log::Warning(std::string("no main scene at ") + MAIN_SCENE + ": running an empty scene");
        return;
    }
    engine::GameObject* top = engine::Instantiate(*scene);
    if (!top) return;  // the template's own warning said why
    std::vector<engine::Transform*> children = top->transform().children();
    for (engine::Transform* child : children) child->SetParent(nullptr, true);
}

// A returning player at `level` who has seen the tutorial, kept in the store
// before the game reads it; the rest of an existing record stays.
void WriteReturningPlayer(int level) {
    UserData record = UserData::Load();
    record.level = level;
    record.tutorialCount = 2;
    record.tutorial = false;
    record.Save();
}

void ReportScriptError(const std::string& name, const engine::ScriptError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), e.line, e.message.c_str());
}

// The frame loop, the same for both builds: the script (if any) goes first in
// every frame, then one frame of the game. `frame` runs one frame and says
// whether the game goes on.
template <class FrameFn>
int RunFrames(engine::ScriptRunner* runner, const char*& quitBy, FrameFn frame) {
    for (;;) {
        if (runner) {
            runner->BeforeFrame();
            if (runner->done()) break;
        }
        if (!frame()) {
            engine::Trace::Emit("quit", {{"by", quitBy}});
            if (runner) runner->OnGameQuit();
            return runner && runner->failed() ? EXIT_SCRIPT_ERROR : EXIT_DONE;
        }
    }
    if (runner->failed()) return EXIT_SCRIPT_ERROR;
    engine::Trace::Emit("quit", {{"by", runner->quitCommand() ? "script" : "end"}});
    return EXIT_DONE;
}

}  // namespace

int RunApp(const CommandLine& o, const char* argv0) {
    if (o.benchRender) return RunRenderBench(o.width, o.height);
    RunPlan plan;
    if (!MakePlan(o, plan)) return EXIT_BAD_ARGUMENTS;
    engine::Script script;
    if (plan.hasScript) {
        engine::ScriptError parseError;
        if (!engine::ParseScript(plan.scriptText, script, parseError)) {
            ReportScriptError(plan.scriptName, parseError);
            return EXIT_SCRIPT_ERROR;
        }
    }

    // A visible window: the GL driver loads and the saved game opens (a first run
    // creates it on disk, with a synced write) while the window opens, so none of
    // them holds up the first frame alone.
    std::optional<engine::GlDriverWarmUp> driverWarmUp;
    std::future<std::pair<std::unique_ptr<engine::Prefs>, std::vector<engine::LogCapture::Line>>>
        storeOpening;
    if (!plan.headless) {
        driverWarmUp.emplace();
        storeOpening = std::async(std::launch::async, [&o, &plan] {
            engine::LogHold hold;
            std::unique_ptr<engine::Prefs> opened = OpenStore(o, plan);
            return std::pair{std::move(opened), hold.Take()};
        });
    }
    engine::AssetStore::SetRoot(o.assetsDir.empty() ? engine::AssetStore::DefaultRoot(argv0) : o.assetsDir);
    std::optional<engine::PrefsScope> store;
    auto installStore = [&] {
        if (!storeOpening.valid()) return;
        auto [opened, lines] = storeOpening.get();
        engine::LogHold::Replay(lines);
        store.emplace(std::move(opened));
    };
    if (plan.headless) store.emplace(OpenStore(o, plan));
    uint64_t seed = SeedFor(o, plan.headless);
    engine::Random::Seed(seed);

    // SDL first and last: the window, the engine's GPU resources and the sound
    // device all go before SDL shuts down.
    std::optional<engine::SdlSession> sdl;
    std::unique_ptr<engine::Window> window;
    if (!plan.headless || plan.offscreen) {
        sdl.emplace();
        engine::WindowConfig config;
        config.offscreen = plan.headless;
        if (o.width > 0) {
            config.width = o.width;
            config.height = o.height;
        }
        window = engine::Window::Open(config);
        if (driverWarmUp) driverWarmUp->Finish();
        if (!window) {
            installStore();         // its lines are part of the run's story
            return EXIT_NO_WINDOW;  // the window said why, and how to run headless
        }
    }
    installStore();

    engine::Engine engine;
    engine.headless = plan.headless;
    engine::TraceRecorder recorder(engine);
    if (!o.traceFile.empty()) {
        std::string error;
        if (!recorder.Open(o.traceFile, error)) {
            std::fprintf(stderr, "tiptoe: %s\n", error.c_str());
            return EXIT_BAD_ARGUMENTS;
        }
        // The trace has every log line; stderr keeps only what the runner reports.
        engine::Log::SetStderrEnabled(false);
    }
    AppScriptHost host(engine);
    std::optional<engine::ScriptRunner> runner;
    if (plan.hasScript) {
        runner.emplace(std::move(script), host, engine);
        recorder.SetListener([&runner](const engine::TraceRecorder::Event& e) { runner->OnEvent(e); });
    }
    engine::Trace::Emit("start", {{"seed", seed}, {"dt", o.dt}, {"headless", plan.headless}});

    if (plan.startLevel > 0) WriteReturningPlayer(plan.startLevel);
    int code = EXIT_DONE;
    {
        AppServices services(engine, plan.headless, window.get());
        SessionRecorder session(engine);
        // Headless scripts may end a level with F9 / F10 (the whole-game tests of the result screens).
        std::optional<ResultKeys> resultKeys;
        if (plan.headless) resultKeys.emplace(engine);
        if (!o.recordFile.empty()) {
            std::string error;
            std::string replay = "--seed " + std::to_string(seed);
            if (plan.startLevel > 0) replay += " --start-level " + std::to_string(plan.startLevel);
            if (!session.Open(o.recordFile, replay, error)) {
                std::fprintf(stderr, "tiptoe: %s\n", error.c_str());
                return EXIT_BAD_ARGUMENTS;
            }
        }
        LoadMainScene();
        // F5 reads the stage again from disk: a designer's key, not a player's.
        if (!plan.headless) engine::GameObject::Create("StageReloader")->AddComponent<StageReloader>();

        const char* quitBy = "game";
        int closeListener = engine::WindowEvents::Subscribe([&quitBy](const engine::WindowEvent& e) {
            if (e.type == engine::WindowEventType::CLOSE_REQUESTED) quitBy = "window";
        });
        engine::ScriptRunner* r = runner ? &*runner : nullptr;
        if (plan.headless) {
            code = RunFrames(r, quitBy, [&] {
                engine.Tick(o.dt);
                return !engine.quitRequested();
            });
        } else {
            engine::MainLoop loop(engine, window.get());
            code = RunFrames(r, quitBy, [&] {
                bool goOn = loop.Frame();
                services.OpenDevices();  // after the first frame; then nothing
                return goOn;
            });
        }
        engine::WindowEvents::Unsubscribe(closeListener);
        session.Close();
        // `quit` is the last event: what the services do as they close is not the run's.
        if (!recorder.Close())
            std::fprintf(stderr, "tiptoe: writing the trace %s failed\n", o.traceFile.c_str());
        engine::Log::SetStderrEnabled(true);
    }
    if (runner && runner->failed()) ReportScriptError(plan.scriptName, runner->error());
    return code;
}
