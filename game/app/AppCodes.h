#pragma once
// What the shell's steps (AppPlan, AppDevices, AppRun) and RunApp share: the
// process exit codes, the main scene and the headless seed. Its own header so the
// steps need not include the shell that runs them.
#include <cstdint>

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
