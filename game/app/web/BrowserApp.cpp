#include "game/app/web/BrowserApp.h"

#include <emscripten.h>

#include <optional>

#include "engine/platform/web/BrowserPage.h"
#include "game/app/App.h"
#include "game/app/AppDevices.h"
#include "game/app/AppPlan.h"
#include "game/app/AppRun.h"

namespace {

// The browser's run, the desktop's steps in the same order. Made once and kept
// for the page's life (the page is the process): the browser calls OneFrame
// once per animation frame, and nothing blocks.
struct BrowserRun {
    CommandLine options;
    AppPlan plan;
    AppDevices devices;
    std::optional<AppRun> run;
};

void OneFrame(void* arg) {
    auto* b = static_cast<BrowserRun*>(arg);
    // A hidden page's time stands still (its sound is paused by the services).
    if (engine::BrowserPage::Hidden()) return;
    if (b->run->Frame()) return;
    emscripten_cancel_main_loop();
    engine::BrowserPage::RunEnded(b->run->Finish());
}

}  // namespace

int RunInBrowser(const CommandLine& options) {
    engine::BrowserPage::Install();
    auto* b = new BrowserRun{options, {}, {}, std::nullopt};
    int code = EXIT_DONE;
    if (!MakeAppPlan(b->options, b->plan, code) || !b->devices.Open(b->options, b->plan, nullptr, code)) {
        engine::BrowserPage::RunEnded(code);
        return code;
    }
    b->run.emplace(b->options, b->plan, b->devices);
    if (!b->run->Start(code)) {
        engine::BrowserPage::RunEnded(code);
        return code;
    }
    emscripten_set_main_loop_arg(OneFrame, b, 0, false);
    return EXIT_DONE;
}
