#pragma once
// The third and fourth steps of a run: the engine with the game in it, and its
// frames. `Start` builds the engine's systems and services, opens the trace and
// the session record and loads the main scene; each `Frame` is the script's turn
// (if any) and then one frame of the game (one Engine::Tick); `Finish` closes
// the run and gives the process exit code. The desktop shell calls Frame in a
// loop; a browser's frame callback calls it once per animation frame.
//
//     AppRun run(options, plan, devices);
//     if (!run.Start(code)) return code;
//     while (run.Frame()) {}
//     return run.Finish();
#include <optional>

#include "engine/object/Ref.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/TraceRecorder.h"
#include "engine/platform/script/ScriptRunner.h"
#include "engine/time/Engine.h"
#include "game/app/AppDevices.h"
#include "game/app/AppPlan.h"
#include "game/app/AppScriptHost.h"
#include "game/app/AppServices.h"
#include "game/app/FramingProbe.h"
#include "game/app/ResultKeys.h"
#include "game/app/SafeAreaInsets.h"
#include "game/app/SessionRecorder.h"

class AppRun {
public:
    // `plan`'s script moves into the run; `options` and `devices` must outlive it.
    AppRun(const CommandLine& options, AppPlan& plan, AppDevices& devices);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // False with the exit code in `exitCode` when the trace or the session
    // record cannot be written (the reason is on stderr).
    bool Start(int& exitCode);
    // One frame; false once the run is over (the script ended or failed, or the
    // game quit), and from then on.
    bool Frame();
    // Closes the trace and the services and reports a script fault; the process
    // exit code. Called once, after the last Frame.
    int Finish();
    // `--solve`: hands the game, booted and headless, to the stage solver instead
    // of running frames for a script; the run is over when it returns.
    void Solve();

    engine::Engine& engine() { return engine_; }
    // The run's script stopped on a failed line (known once Frame returned false).
    bool scriptFailed() const { return runner_ && runner_->failed(); }

private:
    // One frame of the game: whether it goes on.
    bool GameFrame();
    void End(int code);

    const CommandLine& options_;
    AppDevices& devices_;
    std::string scriptName_;
    bool headless_;
    int startLevel_;
    engine::Engine engine_;
    engine::TraceRecorder recorder_;
    AppScriptHost host_;
    std::optional<engine::ScriptRunner> runner_;
    std::optional<AppServices> services_;
    std::optional<SessionRecorder> session_;
    std::optional<ResultKeys> resultKeys_;
    std::optional<engine::MainLoop> loop_;
    std::optional<SafeAreaInsets> safeArea_;
    engine::Ref<FramingProbe> framing_;  // --framing-report
    const char* quitBy_ = "game";
    int closeListener_ = 0;
    bool listening_ = false;
    bool over_ = false;
    bool finished_ = false;
    int code_ = 0;
};
