#include "game/app/AppRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "game/app/AppCodes.h"
#include "game/app/LayoutReport.h"
#include "game/core/UserData.h"
#include "game/solver/SolverSession.h"
#include "game/stage/StageReloader.h"

namespace {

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

}  // namespace

AppRun::AppRun(const CommandLine& options, AppPlan& plan, AppDevices& devices)
    : options_(options),
      devices_(devices),
      scriptName_(plan.scriptName),
      headless_(plan.headless),
      startLevel_(plan.startLevel),
      recorder_(engine_),
      host_(engine_) {
    engine_.headless = plan.headless;
    if (plan.hasScript) runner_.emplace(std::move(plan.script), host_, engine_);
}

AppRun::~AppRun() {
    if (!finished_) Finish();
}

bool AppRun::Start(int& exitCode) {
    if (!options_.traceFile.empty()) {
        std::string error;
        if (!recorder_.Open(options_.traceFile, error)) {
            std::fprintf(stderr, "tiptoe: %s\n", error.c_str());
            exitCode = EXIT_BAD_ARGUMENTS;
            return false;
        }
        // The trace has every log line; stderr keeps only what the runner reports.
        engine::Log::SetStderrEnabled(false);
    }
    if (runner_)
        recorder_.SetListener([this](const engine::TraceRecorder::Event& e) { runner_->OnEvent(e); });
    engine::Trace::Emit("start", {{"seed", devices_.seed()}, {"dt", options_.dt}, {"headless", headless_}});

    if (startLevel_ > 0) WriteReturningPlayer(startLevel_);
    services_.emplace(engine_, headless_, devices_.window());
    session_.emplace(engine_);
    // Headless scripts may end a level with F9 / F10 (the whole-game tests of the result screens).
    if (headless_) resultKeys_.emplace(engine_);
    if (!options_.recordFile.empty()) {
        std::string error;
        std::string replay = "--seed " + std::to_string(devices_.seed());
        if (startLevel_ > 0) replay += " --start-level " + std::to_string(startLevel_);
        if (!session_->Open(options_.recordFile, replay, error)) {
            std::fprintf(stderr, "tiptoe: %s\n", error.c_str());
            exitCode = EXIT_BAD_ARGUMENTS;
            return false;
        }
    }
    // Headless runs without a picture take --size as the screen's shape too.
    if (headless_ && !devices_.window() && options_.width > 0)
        engine::Screen::SetDrawableSize(options_.width, options_.height, options_.width, options_.height,
                                        96.f);
    safeArea_.emplace(options_);
    LoadMainScene();
    if (!options_.framingReport.empty())
        framing_ = engine::GameObject::Create("FramingProbe")->AddComponent<FramingProbe>();
    // F5 reads the stage again from disk: a designer's key, not a player's.
    if (!headless_)
        engine::GameObject::Create("StageReloader")->AddComponent<StageReloader>()->stageFile =
            options_.stageFile;

    closeListener_ = engine::WindowEvents::Subscribe([this](const engine::WindowEvent& e) {
        if (e.type == engine::WindowEventType::CLOSE_REQUESTED) quitBy_ = "window";
    });
    listening_ = true;
    if (!headless_) loop_.emplace(engine_, devices_.window());
    // A script run with --dt steps by it in a window too, frame for frame as headless.
    if (loop_ && runner_ && options_.dtGiven) loop_->SetFixedStep(options_.dt);
    return true;
}

bool AppRun::GameFrame() {
    if (headless_) {
        engine_.Tick(options_.dt);
        return !engine_.quitRequested();
    }
    bool goOn = loop_->Frame();
    services_->OpenDevices();  // after the first frame; then nothing
    return goOn;
}

void AppRun::End(int code) {
    over_ = true;
    code_ = code;
}

bool AppRun::Frame() {
    if (over_) return false;
    // The script goes first in every frame, then one frame of the game.
    if (runner_) {
        runner_->BeforeFrame();
        if (runner_->done()) {
            if (runner_->failed()) {
                End(EXIT_SCRIPT_ERROR);
            } else {
                engine::Trace::Emit("quit", {{"by", runner_->quitCommand() ? "script" : "end"}});
                End(EXIT_DONE);
            }
            return false;
        }
    }
    if (!GameFrame()) {
        engine::Trace::Emit("quit", {{"by", quitBy_}});
        if (runner_) runner_->OnGameQuit();
        End(runner_ && runner_->failed() ? EXIT_SCRIPT_ERROR : EXIT_DONE);
        return false;
    }
    return true;
}

void AppRun::Solve() {
    SolverSession session{engine_,  host_,           recorder_,
                          options_, devices_.seed(), [this] { return GameFrame(); }};
    End(RunSolver(session));
}

int AppRun::Finish() {
    if (finished_) return code_;
    finished_ = true;
    if (listening_) engine::WindowEvents::Unsubscribe(closeListener_);
    listening_ = false;
    if (session_) session_->Close();
    if (!options_.layoutReport.empty() && !WriteLayoutReport(options_.layoutReport))
        std::fprintf(stderr, "tiptoe: writing the layout report %s failed\n", options_.layoutReport.c_str());
    if (FramingProbe* probe = framing_.get(); probe && !probe->Write(options_.framingReport))
        std::fprintf(stderr, "tiptoe: writing the framing report %s failed\n",
                     options_.framingReport.c_str());
    // `quit` is the last event: what the services do as they close is not the run's.
    if (!recorder_.Close())
        std::fprintf(stderr, "tiptoe: writing the trace %s failed\n", options_.traceFile.c_str());
    engine::Log::SetStderrEnabled(true);
    loop_.reset();
    resultKeys_.reset();
    session_.reset();
    services_.reset();
    safeArea_.reset();
    if (runner_ && runner_->failed()) ReportScriptError(scriptName_, runner_->error());
    return code_;
}
