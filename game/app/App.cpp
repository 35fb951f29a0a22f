#include "game/app/App.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "game/app/AppScriptHost.h"
#include "game/app/ScreenshotStates.h"
#include "game/core/UserData.h"

namespace {

struct RunPlan {
    std::string scriptName;  // for messages: the file, or "--state NAME"
    std::string scriptText;
    bool headless = false;
    bool offscreen = false;
};

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

// Headless runs never touch the player's own save unless a folder is named;
// neither does --start-level, which would overwrite it.
std::unique_ptr<engine::Prefs> OpenStore(const CommandLine& o, bool headless) {
    if (!o.dataDir.empty()) return engine::Prefs::Open(o.dataDir);
    if (headless || o.startLevel > 0) return engine::Prefs::InMemory();
    return engine::Prefs::OpenDefault();
}

uint64_t SeedFor(const CommandLine& o, bool headless) {
    if (o.seed) return *o.seed;
    if (headless) return DEFAULT_HEADLESS_SEED;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The headless screen: the window's default size, so layouts and taps match a fresh window.
constexpr int HEADLESS_WIDTH = 540, HEADLESS_HEIGHT = 960;

// The systems a frame drives and the services behind the game's sound and input.
void InstallSystems(engine::Engine& engine, bool headless) {
    engine::Input::Reset();
    engine::Input::Install(engine);
    engine::TweenEngine::Of(engine);
    engine::Haptics::AttachTo(engine);
    if (headless) {
        engine::Input::SetScreenSize(HEADLESS_WIDTH, HEADLESS_HEIGHT, HEADLESS_WIDTH, HEADLESS_HEIGHT);
        engine::Audio::Install(std::make_unique<engine::RecordingAudioBackend>());
        engine::Haptics::Install(std::make_unique<engine::RecordingHaptics>());
    } else {
        engine::Audio::Install(engine::Audio::OpenDevice());
        engine::Haptics::Install(engine::Haptics::OpenDevice());
    }
}

void UninstallServices() {
    engine::Audio::Install(nullptr);
    engine::Haptics::Install(nullptr);
}

// The game's one scene; an empty scene when the template is missing, so the
// shell runs before (and without) the game's own layers.
void LoadMainScene() {
    if (const auto* scene = engine::AssetStore::Load<engine::ObjectTemplate>(MAIN_SCENE))
        engine::Instantiate(*scene);
    else
        engine::Log::Warning(std::string("no main scene at ") + MAIN_SCENE + ": running an empty scene");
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

// Fixed frame steps, as fast as the machine allows.
int RunHeadless(engine::Engine& engine, engine::ScriptRunner& runner, double dt) {
    for (;;) {
        runner.BeforeFrame();
        if (runner.done()) break;
        engine.Tick(dt);
        if (engine.quitRequested()) {
            engine::Trace::Emit("quit", {{"by", "game"}});
            runner.OnGameQuit();
            break;
        }
    }
    if (runner.failed()) return EXIT_SCRIPT_ERROR;
    engine::Trace::Emit("quit", {{"by", runner.quitCommand() ? "script" : "end"}});
    return EXIT_DONE;
}

}  // namespace

int RunApp(const CommandLine& o, const char* argv0) {
    RunPlan plan;
    plan.headless = o.headless || !o.screenshotFile.empty();
    plan.offscreen = o.renderOffscreen || !o.screenshotFile.empty();
    int startLevel = o.startLevel;
    if (!o.screenshotFile.empty()) {
        const ScreenshotState& state =
            o.state.empty() ? DefaultScreenshotState() : *FindScreenshotState(o.state);
        plan.scriptName = "--state " + state.name;
        plan.scriptText = state.prelude + "\nscreenshot \"" + o.screenshotFile.string() + "\"\n";
        if (startLevel == 0) startLevel = state.startLevel;
    } else if (!o.scriptFile.empty()) {
        plan.scriptName = o.scriptFile.string();
        if (!ReadFile(o.scriptFile, plan.scriptText)) {
            std::fprintf(stderr, "tiptoe: cannot read %s\n", plan.scriptName.c_str());
            return EXIT_BAD_ARGUMENTS;
        }
    }
    if (!plan.headless) {
        std::fprintf(stderr, "tiptoe: this build has no window yet; run it with --headless --script FILE\n");
        return EXIT_BAD_ARGUMENTS;
    }

    engine::Script script;
    engine::ScriptError parseError;
    if (!engine::ParseScript(plan.scriptText, script, parseError)) {
        ReportScriptError(plan.scriptName, parseError);
        return EXIT_SCRIPT_ERROR;
    }

    engine::AssetStore::SetRoot(o.assetsDir.empty() ? engine::AssetStore::DefaultRoot(argv0) : o.assetsDir);
    engine::PrefsScope store(OpenStore(o, plan.headless));
    uint64_t seed = SeedFor(o, plan.headless);
    engine::Random::Seed(seed);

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
    host.SetScreenSize(engine::Vec2(HEADLESS_WIDTH, HEADLESS_HEIGHT));
    engine::ScriptRunner runner(std::move(script), host, engine);
    recorder.SetListener([&runner](const engine::TraceRecorder::Event& e) { runner.OnEvent(e); });
    engine::Trace::Emit("start", {{"seed", seed}, {"dt", o.dt}, {"headless", plan.headless}});

    if (startLevel > 0) WriteReturningPlayer(startLevel);
    InstallSystems(engine, plan.headless);
    LoadMainScene();

    int code = RunHeadless(engine, runner, o.dt);
    if (runner.failed()) ReportScriptError(plan.scriptName, runner.error());
    recorder.SetListener(nullptr);
    if (!recorder.Flush()) std::fprintf(stderr, "tiptoe: writing the trace %s failed\n", o.traceFile.c_str());
    engine::Log::SetStderrEnabled(true);
    UninstallServices();
    return code;
}
