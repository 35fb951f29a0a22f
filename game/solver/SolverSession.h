#pragma once
// What the application shell hands the stage solver: the running game (booted
// headless on the level to solve) and one call that runs a frame of it, the same
// frame a `--headless --script` run runs. The solver drives the game only
// through the script host (the joystick, taps) and that frame call.
#include <cstdint>
#include <functional>

#include "game/app/CommandLine.h"

namespace engine {
class Engine;
class ScriptHost;
class TraceRecorder;
}  // namespace engine

struct SolverSession {
    engine::Engine& engine;
    engine::ScriptHost& host;
    engine::TraceRecorder& recorder;
    const CommandLine& options;
    uint64_t seed = 0;
    // One frame of the game; false once the game asked to quit.
    std::function<bool()> frame;
};

// Exit codes of `tiptoe --solve` beyond the shell's own.
inline constexpr int EXIT_NOT_WON = 4;

// Solves the level the session was booted on (docs/solver.md) and returns the
// process exit code: 0 won and proven by replay, 2 a malformed stage, 4 no win found.
int RunSolver(SolverSession& session);
