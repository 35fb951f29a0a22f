// The renderer on a stage-like frame (300 boxes, 20 translucent fans rebuilt
// every frame, 300 particles, a UI of 200 quads and 50 texts), drawn offscreen
// with Mesa's llvmpipe. Run on two cores as the targets assume:
//   taskset -c 0,1 build/cmake-bench/render_bench
// items_per_second is frames per second (GPU work included: every frame is
// finished and presented); renderer_cpu_ms is the renderer's own work per frame
// (gathering, culling, sorting, building instances and particle quads), apart
// from the driver; submit_ms is the time spent issuing GL calls.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <functional>
#include <tuple>

#include "AllocCounter.h"
#include "BenchCanvas.h"
#include "bench/scenes/StageBench.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;
using bench::StageBench;
using bench::StageBenchSize;

namespace {

// CPU time of the whole process (the driver's rasteriser threads included), ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// An offscreen window of w x h pixels as the screen (nullptr, and the benchmark skipped,
// without a GL context).
std::unique_ptr<Window> OpenOffscreen(benchmark::State& state, int w, int h) {
    Log::SetStderrEnabled(false);
    WindowConfig config;
    config.width = w;
    config.height = h;
    config.offscreen = true;
    config.vsync = false;
    config.highDpi = false;
    std::unique_ptr<Window> window = Window::Open(config);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return nullptr;
    }
    Screen::Reset();
    Screen::SetDrawableSize(window->width(), window->height(), window->width(), window->height(), 96.f);
    return window;
}

void StageFrame(benchmark::State& state, bool synced, bool fullStage = false) {
    std::unique_ptr<Window> window =
        OpenOffscreen(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window) return;
    {
        Engine engine;
        auto owned = std::make_unique<Renderer>();
        Renderer* renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        StageBenchSize size;
        size.fullStage = fullStage;
        StageBench stage(size);
        renderer->SetOverlayProvider([&] { return &stage.overlay(); });
        float t = 0;
        auto frame = [&] {
            t += 1.f / 60.f;
            stage.Update(t);
            engine.Tick(1.0 / 60.0);
            // Synced: wait for every frame, as a window's swap does with a software
            // rasteriser. Otherwise frames overlap as far as the driver lets them.
            if (synced)
                renderer->Finish();
            else
                renderer->Flush();
            window->Present();
        };
        for (int i = 0; i < 30; ++i) frame();  // uploads, caches, llvmpipe's shader compiles
        renderer->Finish();

        double prepare = 0, submit = 0;
        long allocs = benchalloc::count;
        double cpu0 = ProcessCpuMs();
        for (auto _ : state) {
            frame();
            prepare += renderer->stats().prepareMs;
            submit += renderer->stats().submitMs;
        }
        auto n = static_cast<double>(state.iterations());
        const RenderStats& s = renderer->stats();
        state.counters["renderer_cpu_ms"] = prepare / n;
        state.counters["submit_ms"] = submit / n;
        // All threads: what the frame costs the machine, whatever else runs on it.
        state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu0) / n;
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["instances"] = s.instances;
        state.counters["particles"] = s.particles;
        state.counters["allocs/frame"] = static_cast<double>(benchalloc::count - allocs) / n;
        state.SetItemsProcessed(state.iterations());
        RenderSettings::Reset();
    }
    window.reset();
    Screen::Reset();
}
void BM_StageFrame(benchmark::State& state) {
    StageFrame(state, false);
}
void BM_StageFrameSynced(benchmark::State& state) {
    StageFrame(state, true);
}
// The same with a ground under everything, the sky and guard bodies with blob
// shadows: two more whole-screen fills.
void BM_FullStageFrame(benchmark::State& state) {
    StageFrame(state, false, true);
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_FullStageFrame)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_StageFrameSynced)
    ->ArgNames({"w", "h"})
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Frames of an overlay over a cleared 1080 x 1920 offscreen frame, each waited for and
// presented. `setup` builds the overlay once the engine and renderer exist (UI objects die
// with the engine). Counters: the overlay's area per program and the draw calls;
// items: the overlay's pixels.
void OverlayFrames(benchmark::State& state, const std::function<void(Renderer&)>& setup) {
    std::unique_ptr<Window> window = OpenOffscreen(state, 1080, 1920);
    if (!window) return;
    {
        Engine engine;
        auto owned = std::make_unique<Renderer>();
        Renderer* renderer = owned.get();
        engine.SetRenderer(std::move(owned));
        setup(*renderer);
        auto frame = [&] {
            engine.Tick(1.0 / 60.0);
            renderer->Finish();
            window->Present();
        };
        for (int i = 0; i < 30; ++i) frame();  // uploads and llvmpipe's shader compiles
        for (auto _ : state) frame();
        const RenderStats& s = renderer->stats();
        state.counters["plain_px"] = s.overlayPixels[0];
        state.counters["textured_px"] = s.overlayPixels[1];
        state.counters["text_px"] = s.overlayPixels[2];
        state.counters["draw_calls"] = s.drawCalls;
        state.SetItemsProcessed(
            state.iterations() *
            static_cast<int64_t>(s.overlayPixels[0] + s.overlayPixels[1] + s.overlayPixels[2]));
        RenderSettings::Reset();
    }
    window.reset();
    Screen::Reset();
}

// What a plain fill saves over a textured one: 12 panels of 400 x 200 window pixels (the
// HUD's size) at the colour's alpha given, drawn plain (mode 0), textured from a white
// 96 x 96 image (1), or each split into a textured strip and a plain rest in batches of
// their own (2: what a program switch per panel costs).
void BM_OverlayPanelFill(benchmark::State& state) {
    const auto mode = state.range(0);
    const uint32_t color = 0x302010u | (static_cast<uint32_t>(state.range(1)) << 24);
    Image white(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) std::fill(white.Pixel(x, y), white.Pixel(x, y) + 4, uint8_t{255});
    OverlayList list;
    auto quad = [&](float x, float y, float w, float h) {
        auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({{x, y}, {0.4f, 0.4f}, color});
        list.vertices.push_back({{x + w, y}, {0.6f, 0.4f}, color});
        list.vertices.push_back({{x + w, y + h}, {0.6f, 0.6f}, color});
        list.vertices.push_back({{x, y + h}, {0.4f, 0.6f}, color});
        for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) list.indices.push_back(base + k);
    };
    auto batch = [&](const Image* texture) {
        uint32_t first =
            list.batches.empty() ? 0 : list.batches.back().firstIndex + list.batches.back().indexCount;
        list.batches.push_back({texture, first, static_cast<uint32_t>(list.indices.size()) - first});
    };
    for (int i = 0; i < 12; ++i) {
        float x = 40.f + static_cast<float>(i % 2) * 520.f, y = 40.f + static_cast<float>(i / 2) * 300.f;
        if (mode == 2) {
            quad(x, y, 400, 20);
            batch(&white);
            quad(x, y + 20, 400, 180);
            batch(nullptr);
        } else {
            quad(x, y, 400, 200);
        }
    }
    if (mode != 2) batch(mode == 1 ? &white : nullptr);
    list.version = 1;
    OverlayFrames(state, [&](Renderer& r) { r.SetOverlayProvider([&] { return &list; }); });
}
BENCHMARK(BM_OverlayPanelFill)
    ->ArgNames({"mode", "alpha"})
    ->Args({1, 255})
    ->Args({0, 255})
    ->Args({1, 128})
    ->Args({0, 128})
    ->Args({2, 128})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The play screen's HUD from the game's atlas (the level panel, the keys pill with four key
// slots, the round pause button and its icon, two texts). cut:0 draws every sprite whole and
// textured; cut:1 draws the sprites' one-colour parts plain; cut:2 also leaves out the clear
// margins of simple images (what the game draws); cut:-1 draws no HUD (the clear and swap to
// subtract). Run them interleaved (--benchmark_enable_random_interleaving) for ratios the
// machine's drift does not move.
void BM_OverlayHud(benchmark::State& state) {
    const int64_t cut = state.range(0);
    std::vector<std::unique_ptr<Sprite>> copies;  // sprites that know less of themselves
    OverlayFrames(state, [&](Renderer& renderer) {
        if (cut < 0) return;
        GameObject* canvas = bench::MakeCanvas();
        auto sprite = [&](const char* name) {
            Sprite* s = Sprite::Load(name);
            if (cut == 2) return s;
            copies.push_back(std::make_unique<Sprite>(*s));
            copies.back()->uniform = cut >= 1 && s->uniform;
            copies.back()->clearInset = Vec4(0);
            return copies.back().get();
        };
        auto place = [&](const char* name, Vec2 pos, Vec2 size) {
            GameObject* g = GameObject::Create(name, &canvas->transform());
            auto* rt = g->AddComponent<RectTransform>();
            rt->SetAnchors({0.5f, 1}, {0.5f, 1});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            return g;
        };
        auto image = [&](const char* name, Vec2 pos, Vec2 size, const char* spriteName, ImageType type,
                         Color c) {
            auto* img = place(name, pos, size)->AddComponent<UIImage>();
            img->SetSprite(sprite(spriteName));
            img->SetType(type);
            img->SetPreserveAspect(type == ImageType::SIMPLE);
            img->SetColor(c);
        };
        const Color panel(0x1B / 255.f, 0x23 / 255.f, 0x40 / 255.f, 0.72f);
        image("Level", {0, -150}, {330, 200}, "Sprites/UI#panel", ImageType::SLICED, panel);
        image("Keys", {0, -340}, {580, 130}, "Sprites/UI#pill", ImageType::SLICED,
              Color(panel.r, panel.g, panel.b, 0.6f));
        for (int k = 0; k < 4; ++k)
            image("Key", {-195.f + 130.f * static_cast<float>(k), -340}, {110, 110}, "Sprites/UI#key_empty",
                  ImageType::SIMPLE, Color::White());
        image("Pause", {-410, -130}, {190, 190}, "Sprites/UI#button_round", ImageType::SIMPLE,
              Color(0x4D / 255.f, 0xA3 / 255.f, 0xE8 / 255.f, 1));
        image("PauseIcon", {-410, -122}, {100, 100}, "Sprites/UI#pause", ImageType::SIMPLE, Color::White());
        for (auto [label, y, size] : {std::tuple{"LEVEL", -96.f, 44.f}, std::tuple{"25", -180.f, 120.f}}) {
            auto* t = place(label, {0, y}, {300, size * 1.2f})->AddComponent<Text>();
            t->SetText(label);
            t->SetFontSize(size);
            t->SetAlignment(TextAnchor::MIDDLE_CENTER);
        }
        renderer.SetOverlayProvider([] { return &UI::Overlay(); });
    });
}
BENCHMARK(BM_OverlayHud)
    ->ArgName("cut")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(-1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The CPU side of one particle system of 300 live particles, per frame.
void BM_ParticleSystemAdvance(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine;
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->autoRandomSeed = false;
    ps->rateOverTime = 300;
    ps->startLifetime = 1.f;
    ps->gravityModifier = 0.5f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime.alphaKeys = {{0.f, 1.f}, {1.f, 0.f}};
    ps->Simulate(1.f);
    for (auto _ : state) ps->Simulate(1.f / 60.f, false, false);
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_ParticleSystemAdvance);

}  // namespace
