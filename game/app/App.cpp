#include "game/app/App.h"

#include "game/app/AppDevices.h"
#include "game/app/AppPlan.h"
#include "game/app/AppRun.h"
#include "game/app/RenderBench.h"
#include "game/app/StageRenderBench.h"

// A run in its four steps: read the command line, open the devices, make the
// engine, run the frames. The browser build takes the first three as they are
// and calls AppRun::Frame from its frame callback in place of the loop.
int RunApp(const CommandLine& o, const char* argv0) {
    if (o.benchRender && o.benchStage == 0) return RunRenderBench(o.width, o.height);
    if (o.benchRender && !IsStageBenchRun(o)) return RunStageBenchRuns(o);
    int code = EXIT_DONE;
    AppPlan plan;
    if (!MakeAppPlan(o, plan, code)) return code;
    AppDevices devices;
    if (!devices.Open(o, plan, argv0, code)) return code;
    AppRun run(o, plan, devices);
    if (!run.Start(code)) return code;
    if (o.solveLevel > 0) {
        run.Solve();
        return run.Finish();
    }
    while (run.Frame()) {
    }
    // A stage benchmark's script has brought the game into play: measure it there.
    int measured = EXIT_DONE;
    if (IsStageBenchRun(o) && !run.scriptFailed())
        measured = devices.window() ? MeasureStagePlay(run.engine(), *devices.window(), o) : EXIT_NO_WINDOW;
    code = run.Finish();
    return code != EXIT_DONE ? code : measured;
}
