#pragma once
// The game's application shell: builds the engine and its systems from the
// command line, loads the main scene, runs the window or the headless loop and
// returns the process exit code (see ExitCode). Its steps are AppPlan (the
// command line read), AppDevices (store, SDL, window) and AppRun (the engine,
// one Frame per frame).
#include <cstdint>

#include "game/app/CommandLine.h"

enum ExitCode : int {
    EXIT_DONE = 0,          // the script ran to its end, or the player quit
    EXIT_SCRIPT_ERROR = 1,  // a script line failed; the line is on stderr
    EXIT_BAD_ARGUMENTS = 2,
    EXIT_NO_WINDOW = 3,  // the window build found no display; the log says how to run headless
};

// The template the shell instantiates after building the engine.
inline constexpr const char* MAIN_SCENE = "Scenes/Main";
// Seed of a headless run without --seed, so that runs repeat.
inline constexpr uint64_t DEFAULT_HEADLESS_SEED = 1;

int RunApp(const CommandLine& options, const char* argv0);
