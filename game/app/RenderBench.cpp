#include "game/app/RenderBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "bench/scenes/StageBench.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlSession.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"

namespace {

constexpr int WARM_UP_FRAMES = 30;  // uploads, caches, the rasteriser's shader compiles
constexpr int MEASURED_FRAMES = 300;
// A shared machine's speed drifts: several rounds, and their median.
constexpr int ROUNDS = 5;

bool MeasureAt(int width, int height) {
    engine::WindowConfig config;
    config.width = width;
    config.height = height;
    config.offscreen = true;
    config.vsync = false;
    config.highDpi = false;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config);
    if (!window) return false;
    engine::Screen::Reset();
    engine::Screen::SetDrawableSize(window->width(), window->height(), window->width(), window->height(),
                                    96.f);
    double prepareMs = 0, submitMs = 0;
    double rounds[ROUNDS] = {};
    {
        engine::Engine engine;
        auto owned = std::make_unique<engine::Renderer>();
        engine::Renderer* renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        bench::StageBench stage;
        renderer->SetOverlayProvider([&] { return &stage.overlay(); });
        float t = 0;
        auto frame = [&] {
            t += 1.f / 60.f;
            stage.Update(t);
            engine.Tick(1.0 / 60.0);
            renderer->Finish();  // wait for every frame, as a window's swap does
            window->Present();
        };
        for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
        for (double& fps : rounds) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < MEASURED_FRAMES; ++i) {
                frame();
                prepareMs += renderer->stats().prepareMs;
                submitMs += renderer->stats().submitMs;
            }
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fps = MEASURED_FRAMES / seconds;
        }
        engine::RenderSettings::Reset();
    }
    window.reset();
    engine::Screen::Reset();
    std::sort(std::begin(rounds), std::end(rounds));
    const double frames = ROUNDS * MEASURED_FRAMES;
    // The renderer's own work (gather, cull, sort, batch, build instances and particle quads) apart
    // from the driver; the GL calls that follow include the driver's vertex work.
    std::printf(
        "%dx%d: %.1f frames per second (median of %d rounds of %d frames, %.1f-%.1f); renderer's own CPU "
        "%.3f ms per frame, GL submission %.3f ms\n",
        width, height, rounds[ROUNDS / 2], ROUNDS, MEASURED_FRAMES, rounds[0], rounds[ROUNDS - 1],
        prepareMs / frames, submitMs / frames);
    return true;
}

}  // namespace

int RunRenderBench(int width, int height) {
    engine::Log::SetStderrEnabled(true);
    engine::SdlSession sdl;
    std::vector<std::pair<int, int>> sizes;
    if (width > 0)
        sizes.emplace_back(width, height);
    else
        sizes = {{1080, 1920}, {540, 960}};
    for (auto [w, h] : sizes) {
        if (!MeasureAt(w, h)) {
            std::fprintf(stderr, "tiptoe: no offscreen GL context for the render benchmark\n");
            return 3;
        }
    }
    return 0;
}
