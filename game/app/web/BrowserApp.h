#pragma once
// The browser build's shell: the same run as RunApp's, with its frames called by
// the browser, one per animation frame, after main has returned.
#include "game/app/CommandLine.h"

// Starts the run and hands its frames to the browser; the exit code of a run
// that could not start (the page is told either way).
int RunInBrowser(const CommandLine& options);
