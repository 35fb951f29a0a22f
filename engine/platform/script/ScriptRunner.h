#pragma once
// Runs a parsed script against a running engine, one frame at a time:
//
//   ScriptRunner runner(script, host, engine);
//   recorder.SetListener([&](auto& e) { runner.OnEvent(e); });
//   for (;;) {
//       runner.BeforeFrame();          // may queue input for this frame
//       if (runner.done()) break;
//       engine.Tick(dt);
//       if (engine.quitRequested()) { runner.OnGameQuit(); break; }
//   }
//
// Commands that need no frame (stick, window, screenshot, a wait-until already
// satisfied) run back to back before the same frame. Every command start goes to
// the trace as a `script` event, a failure as `script-error`.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/script/Script.h"
#include "engine/platform/script/ScriptHost.h"

namespace engine {

class Engine;

class ScriptRunner {
public:
    ScriptRunner(Script script, ScriptHost& host, Engine& engine);

    // Carries on with the script until a command needs a frame to pass, the
    // script ends or a command fails.
    void BeforeFrame();
    // Every trace event of the run (wait-until looks at these).
    void OnEvent(const nlohmann::ordered_json& event);
    // The game asked to quit in the frame just run: what needs no further frame
    // still runs (a `wait-until quit`); anything else left is an error.
    void OnGameQuit();

    bool done() const { return finished_ || failed_; }
    bool failed() const { return failed_; }
    // The script ended with `quit` (rather than by running out of lines).
    bool quitCommand() const { return quitCommand_; }
    const ScriptError& error() const { return error_; }

private:
    // Where the current command is; each command walks its own few of these.
    enum class Phase : uint8_t {
        BEGIN,     // not begun: its trace line goes out first
        WAITING,   // wait, wait-until: the deadline is set
        PRESSED,   // tap, key: down this frame, up the next
        DRAGGING,  // drag: down, moving along the line one step a frame
        AT_END,    // drag: on its end point, let go the next frame
        RELEASED,  // tap, key, drag: let go; the command is over the frame after
    };
    bool Step(const ScriptCommand& c);  // true: the command is over
    bool StepWaitUntil(const ScriptCommand& c);
    bool StepPress(const ScriptCommand& c);
    bool StepDrag(const ScriptCommand& c);
    bool StepKey(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, std::string message);
    int64_t NowUs() const;
    static int64_t ToUs(double seconds);

    Script script_;
    ScriptHost& host_;
    Engine& engine_;
    size_t index_ = 0;
    Phase phase_ = Phase::BEGIN;
    int64_t startUs_ = 0;
    int64_t deadlineUs_ = 0;
    Vec2 point_{0, 0};
    // Events since the last wait-until matched: a wait-until sees what the
    // commands before it caused, even in the same frame.
    std::vector<nlohmann::ordered_json> pending_;
    bool finished_ = false;
    bool failed_ = false;
    bool quitCommand_ = false;
    bool gameQuit_ = false;
    ScriptError error_;
};

}  // namespace engine
