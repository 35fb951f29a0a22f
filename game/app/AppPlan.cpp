#include "game/app/AppPlan.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/app/AppCodes.h"
#include "game/app/ScreenshotStates.h"
#include "game/app/StageRenderBench.h"

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

}  // namespace

void ReportScriptError(const std::string& scriptName, const engine::ScriptError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), e.line, e.message.c_str());
}

bool MakeAppPlan(const CommandLine& o, AppPlan& plan, int& exitCode) {
    plan.headless = o.headless || !o.screenshotFile.empty() || o.solveLevel > 0;
    plan.offscreen = o.renderOffscreen || !o.screenshotFile.empty();
    plan.startLevel = o.solveLevel > 0 ? o.solveLevel : o.startLevel;
    std::string text;
    if (IsStageBenchRun(o)) {
        plan.headless = plan.offscreen = true;
        plan.scriptName = "--bench-render --stage";
        text = StageBenchPrelude();
        plan.hasScript = true;
        plan.startLevel = o.benchStage;
    } else if (!o.screenshotFile.empty()) {
        const ScreenshotState& state =
            o.state.empty() ? DefaultScreenshotState() : *FindScreenshotState(o.state);
        plan.scriptName = "--state " + state.name;
        text = state.prelude + "\nscreenshot \"" + o.screenshotFile.string() + "\"\n";
        plan.hasScript = true;
        if (plan.startLevel == 0) plan.startLevel = state.startLevel;
    } else if (!o.scriptFile.empty()) {
        plan.scriptName = o.scriptFile.string();
        plan.hasScript = true;
        if (!ReadFile(o.scriptFile, text)) {
            std::fprintf(stderr, "tiptoe: cannot read %s\n", plan.scriptName.c_str());
            exitCode = EXIT_BAD_ARGUMENTS;
            return false;
        }
    }
    if (plan.hasScript) {
        engine::ScriptError parseError;
        if (!engine::ParseScript(text, plan.script, parseError)) {
            ReportScriptError(plan.scriptName, parseError);
            exitCode = EXIT_SCRIPT_ERROR;
            return false;
        }
    }
    return true;
}
