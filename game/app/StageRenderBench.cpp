#include "game/app/StageRenderBench.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/MainLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"
#include "game/app/ScreenshotStates.h"
#include "game/core/Const.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 30;  // uploads, the rasteriser's shader compiles
constexpr int ROUNDS = 5;           // a shared machine's speed drifts: the median of several
constexpr int ROUND_FRAMES = 120;
constexpr int PASS_FRAMES = 10;  // per pass left out, and as many with everything drawn
constexpr int PASS_PAIRS = 5;    // alternated, the median difference
constexpr std::pair<int, int> SIZES[] = {{1080, 1920}, {540, 960}};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs this program again with `args`; true when it exited with 0.
bool RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SetScale(int scale) {
    int dw = engine::Screen::drawableWidth(), dh = engine::Screen::drawableHeight();
    engine::Screen::SetResolution((dw * scale + 99) / 100, (dh * scale + 99) / 100,
                                  engine::Screen::fullScreen());
}

// The three render scales in turn, round after round in one process, so that each
// is measured against 100 % on the same machine at the same moment.
int CompareScales(engine::Engine& engine, engine::Window& window, engine::Renderer& renderer,
                  const CommandLine& o) {
    constexpr int SCALES[] = {100, 75, 50};
    constexpr int SWITCH_FRAMES = 10;  // after each change: the new target (and window) made, depth cleared
    engine.headless = false;
    auto frame = [&] {
        engine.Tick(1.0 / 60.0);
        renderer.Finish();
        window.Present();
        engine::MainLoop::MatchWindowDepth(engine, window);
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    std::vector<double> fps[3], ratio[3], switchMs;
    for (int r = 0; r < ROUNDS; ++r) {
        for (int s = 0; s < 3; ++s) {
            SetScale(SCALES[s]);
            const bool remade = window.depthBuffer() != renderer.windowNeedsDepth();
            Clock::time_point start = Clock::now();
            frame();  // the window is made again after this one where it must be
            frame();  // and this one builds the renderer's resources again
            if (remade) switchMs.push_back(Seconds(start, Clock::now()) * 1000.0);
            for (int i = 2; i < SWITCH_FRAMES; ++i) frame();
            start = Clock::now();
            for (int i = 0; i < ROUND_FRAMES; ++i) frame();
            fps[s].push_back(ROUND_FRAMES / Seconds(start, Clock::now()));
        }
        for (int s = 0; s < 3; ++s) ratio[s].push_back(fps[s].back() / fps[0].back());
    }
    SetScale(100);
    std::printf("stage %d %dx%d, the render scales alternated (%d rounds of %d frames):\n", o.benchStage,
                engine::Screen::drawableWidth(), engine::Screen::drawableHeight(), ROUNDS, ROUND_FRAMES);
    for (int s = 0; s < 3; ++s) {
        std::printf("  %3d%%: %.1f fps (%.1f-%.1f)", SCALES[s], Median(fps[s]),
                    *std::min_element(fps[s].begin(), fps[s].end()),
                    *std::max_element(fps[s].begin(), fps[s].end()));
        if (s > 0)
            std::printf(", %.2fx of 100%% (%.2f-%.2f)", Median(ratio[s]),
                        *std::min_element(ratio[s].begin(), ratio[s].end()),
                        *std::max_element(ratio[s].begin(), ratio[s].end()));
        std::printf("\n");
    }
    if (!switchMs.empty())
        std::printf(
            "  the two frames after a change that gives or takes the window's depth buffer: %.0f ms "
            "(%.0f-%.0f)\n",
            Median(switchMs), *std::min_element(switchMs.begin(), switchMs.end()),
            *std::max_element(switchMs.begin(), switchMs.end()));
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

}  // namespace

bool IsStageBenchRun(const CommandLine& o) {
    return o.benchRender && o.benchStage > 0 && o.width > 0;
}

const char* StageBenchPrelude() {
    const ScreenshotState* play = FindScreenshotState("play");
    return play ? play->prelude.c_str() : "wait 2\n";
}

int RunStageBenchRuns(const CommandLine& o) {
    std::vector<int> stages;
    if (o.benchStage == BENCH_ALL_STAGES)
        for (int s = 1; s <= Const::TOTAL_LEVEL; ++s) stages.push_back(s);
    else
        stages.push_back(o.benchStage);
    std::vector<std::pair<int, int>> sizes(std::begin(SIZES), std::end(SIZES));
    if (o.width > 0) sizes = {{o.width, o.height}};
    // Every stage: each pass's cost (timed by leaving it out) only when asked for one.
    if (o.benchStage == BENCH_ALL_STAGES) setenv("TIPTOE_BENCH_PASS_COSTS", "0", 1);
    int failed = 0;
    for (auto [w, h] : sizes) {
        for (int stage : stages) {
            std::vector<std::string> args = {"tiptoe",  "--bench-render",
                                             "--stage", std::to_string(stage),
                                             "--size",  std::to_string(w) + "x" + std::to_string(h)};
            if (o.benchRenderScale) {
                args.push_back("--render-scale");
                args.push_back(o.benchRenderScale == BENCH_ALL_SCALES ? "all"
                                                                      : std::to_string(o.benchRenderScale));
            }
            if (!o.assetsDir.empty()) {
                args.push_back("--assets");
                args.push_back(o.assetsDir.string());
            }
            std::fflush(stdout);
            if (!RunChild(args)) {
                std::fprintf(stderr, "tiptoe: the run of stage %d at %dx%d failed\n", stage, w, h);
                ++failed;
            }
        }
    }
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

int MeasureStagePlay(engine::Engine& engine, engine::Window& window, const CommandLine& o) {
    auto* renderer = dynamic_cast<engine::Renderer*>(engine.renderer());
    if (!renderer) {
        std::fprintf(stderr, "tiptoe: no renderer for the stage benchmark\n");
        return EXIT_FAILURE;
    }
    if (o.benchRenderScale == BENCH_ALL_SCALES) return CompareScales(engine, window, *renderer, o);
    int scale = o.benchRenderScale ? o.benchRenderScale : 100;
    int dw = engine::Screen::drawableWidth(), dh = engine::Screen::drawableHeight();
    if (scale != 100) SetScale(scale);
    engine.headless = false;  // each Tick draws, as in the window
    const double dt = 1.0 / 60.0;
    double prepareMs = 0, submitMs = 0;
    auto frame = [&] {
        engine.Tick(dt);
        renderer->Finish();  // every frame waited for, as a window's swap does
        window.Present();
        engine::MainLoop::MatchWindowDepth(engine, window);
    };
    auto floor = [&] {
        renderer->RenderClearOnly();
        renderer->Finish();
        window.Present();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) floor();

    // Rounds of play frames and of floor frames, alternated so both see the same machine.
    std::vector<double> playFps, floorFps;
    for (int r = 0; r < ROUNDS; ++r) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < ROUND_FRAMES; ++i) {
            frame();
            prepareMs += renderer->stats().prepareMs;
            submitMs += renderer->stats().submitMs;
        }
        playFps.push_back(ROUND_FRAMES / Seconds(start, Clock::now()));
        start = Clock::now();
        for (int i = 0; i < ROUND_FRAMES; ++i) floor();
        floorFps.push_back(ROUND_FRAMES / Seconds(start, Clock::now()));
    }
    const double frames = ROUNDS * ROUND_FRAMES;
    double play = Median(playFps), empty = Median(floorFps);
    std::printf(
        "stage %d %dx%d at %d%%: %.1f fps (%.1f-%.1f), busy %.2f ms a frame; renderer's own CPU %.3f ms, "
        "GL submission %.2f ms; floor (clear and swap) %.0f fps, %.2f ms; frame / floor %.1fx\n",
        o.benchStage, dw, dh, scale, play, *std::min_element(playFps.begin(), playFps.end()),
        *std::max_element(playFps.begin(), playFps.end()), 1000.0 / play, prepareMs / frames,
        submitMs / frames, empty, 1000.0 / empty, empty / play);

    // Where the fragments go: one frame counted, then each pass's cost by leaving it out.
    renderer->SetCountFragments(true);
    frame();
    engine::RenderStats counted = renderer->stats();
    renderer->SetCountFragments(false);
    auto timeFrames = [&](uint32_t skipped) {
        renderer->SetSkippedPasses(skipped);
        Clock::time_point start = Clock::now();
        for (int i = 0; i < PASS_FRAMES; ++i) frame();
        renderer->SetSkippedPasses(0);
        return Seconds(start, Clock::now()) * 1000.0 / PASS_FRAMES;
    };
    const double targetPixels = static_cast<double>(engine::Screen::width()) * engine::Screen::height();
    const double windowPixels = static_cast<double>(dw) * dh;
    const char* costs = std::getenv("TIPTOE_BENCH_PASS_COSTS");
    const bool timeCosts = !costs || std::string(costs) != "0";
    const char* per = counted.shadedCounted ? "fragments per pixel written/shaded" : "fragments per pixel";
    std::string line = std::string("  per pass (") + per + (timeCosts ? ", ms saved when left out):" : "):");
    for (size_t p = 0; p < engine::FRAME_PASS_COUNT; ++p) {
        auto pass = static_cast<engine::FramePass>(p);
        if (pass == engine::FramePass::DEPTH_COPY) continue;
        bool windowSized = pass == engine::FramePass::SCALE_UP || pass == engine::FramePass::OVERLAY;
        if (pass == engine::FramePass::SCALE_UP && scale == 100) continue;
        if (pass == engine::FramePass::CLEAR && !timeCosts) continue;
        double cost = 0;
        if (timeCosts) {
            std::vector<double> saved;
            for (int k = 0; k < PASS_PAIRS; ++k) {
                double all = timeFrames(0);
                saved.push_back(all - timeFrames(1u << p));
            }
            cost = Median(saved);
        }
        char buf[96];
        const double pixels = windowSized ? windowPixels : targetPixels;
        char shaded[24] = "";
        if (counted.shadedCounted)
            std::snprintf(shaded, sizeof shaded, "/%.2f", counted.passShaded[p] / pixels);
        if (counted.fragmentsCounted && pass != engine::FramePass::CLEAR)
            std::snprintf(buf, sizeof buf, timeCosts ? " %s %.2f%s, %.2f ms;" : " %s %.2f%s;",
                          engine::FramePassName(pass), counted.passFragments[p] / pixels, shaded, cost);
        else
            std::snprintf(buf, sizeof buf, " %s %.2f ms;", engine::FramePassName(pass), cost);
        line += buf;
    }
    std::printf("%s sky drawn over %.1f %% of the scene; hidden %d; draw calls %d, triangles %d\n",
                line.c_str(), 100.0 * counted.skyPixels / targetPixels, counted.hidden, counted.drawCalls,
                counted.triangles);
    std::printf("  overlay area (window pixels): plain %.0f, textured %.0f, text %.0f\n",
                counted.overlayPixels[0], counted.overlayPixels[1], counted.overlayPixels[2]);
    if (timeCosts) {
        // The overlay alone over a cleared frame: the scene's passes (and their noise) left out
        // on both sides, so what remains is the overlay's own cost at this size.
        uint32_t scene = 0;
        for (size_t p = 0; p < engine::FRAME_PASS_COUNT; ++p)
            if (p != static_cast<size_t>(engine::FramePass::CLEAR)) scene |= 1u << p;
        const uint32_t overlayBit = 1u << static_cast<size_t>(engine::FramePass::OVERLAY);
        std::vector<double> alone;
        for (int k = 0; k < PASS_PAIRS * 2; ++k) {
            double with = timeFrames(scene & ~overlayBit);
            alone.push_back(with - timeFrames(scene));
        }
        std::printf("  the overlay alone over a cleared frame: %.2f ms (%.2f-%.2f)\n", Median(alone),
                    *std::min_element(alone.begin(), alone.end()),
                    *std::max_element(alone.begin(), alone.end()));

        // Keeping the depth of the frame before instead of clearing it, where the
        // renderer does (a software rasteriser): whole frames, alternated.
        const bool reuse = renderer->reusesDepth();
        std::vector<double> kept;
        for (int k = 0; k < PASS_PAIRS * 2; ++k) {
            renderer->SetReuseDepth(false);
            double cleared = timeFrames(0);
            renderer->SetReuseDepth(true);
            kept.push_back(cleared - timeFrames(0));
        }
        renderer->SetReuseDepth(reuse);
        std::printf("  depth kept from the frame before instead of cleared%s: saves %.2f ms (%.2f-%.2f)\n",
                    reuse ? "" : " (off here by default)", Median(kept),
                    *std::min_element(kept.begin(), kept.end()), *std::max_element(kept.begin(), kept.end()));
    }
    std::fflush(stdout);
    return EXIT_SUCCESS;
}
