#pragma once
// The game's application shell: builds the engine and its systems from the
// command line, loads the main scene, runs the window or the headless loop and
// returns the process exit code (ExitCode, AppCodes.h). Its steps are AppPlan (the
// command line read), AppDevices (store, SDL, window) and AppRun (the engine,
// one Frame per frame).
#include "game/app/AppCodes.h"
#include "game/app/CommandLine.h"

int RunApp(const CommandLine& options, const char* argv0);
