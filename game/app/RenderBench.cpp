#include "game/app/RenderBench.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlSession.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/StageBench.h"
#include "engine/time/Engine.h"

namespace {

constexpr int WARM_UP_FRAMES = 30;  // uploads, caches, the rasteriser's shader compiles
constexpr int MEASURED_FRAMES = 300;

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
    double rendererMs = 0;
    double seconds = 0;
    {
        engine::Engine engine;
        auto owned = std::make_unique<engine::Renderer>();
        engine::Renderer* renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        engine::StageBench stage;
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
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < MEASURED_FRAMES; ++i) {
            frame();
            rendererMs += renderer->stats().prepareMs + renderer->stats().submitMs;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        engine::RenderSettings::Reset();
    }
    window.reset();
    engine::Screen::Reset();
    std::printf("%dx%d: %.1f frames per second, renderer's own CPU %.3f ms per frame\n", width, height,
                MEASURED_FRAMES / seconds, rendererMs / MEASURED_FRAMES);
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
