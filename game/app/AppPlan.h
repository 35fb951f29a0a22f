#pragma once
// The first step of a run: what the command line asks for, worked out once
// (headless or a window, the script and its text, the level to start at).
// Nothing is opened yet; the browser build reads its URL into the same plan.
#include <string>

#include "engine/platform/script/Script.h"
#include "game/app/CommandLine.h"

struct AppPlan {
    std::string scriptName;  // for messages: the file, or "--state NAME"
    engine::Script script;   // parsed; empty without one
    bool hasScript = false;
    bool headless = false;
    bool offscreen = false;
    int startLevel = 0;
};

// Fills `plan` from `options`, reading and parsing the script. False with the
// process exit code in `exitCode` (the fault is on stderr) when the script cannot
// be read or parsed.
bool MakeAppPlan(const CommandLine& options, AppPlan& plan, int& exitCode);

// Reports a script fault at its line, as "name:line: message" on stderr.
void ReportScriptError(const std::string& scriptName, const engine::ScriptError& error);
