// The UI toolkit's per-frame cost on a screen of 200 graphics and 50 texts:
// a full rebuild (layout, every graphic's vertices, the overlay), a frame where
// nothing changed, and a frame where one image fades (as during a transition).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchCanvas.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

constexpr int IMAGES = 200, TEXTS = 50;

struct Screen {
    Engine engine;
    std::vector<Graphic*> graphics;
    UIImage* fading = nullptr;

    Screen() {
        GameObject* canvas = bench::MakeCanvas();
        Sprite* panel = Sprite::Load("Sprites/UI#panel");
        Sprite* coin = Sprite::Load("Sprites/UI#coin");
        // Ten panels of twenty images (every other one nine-sliced) and five texts each.
        for (int p = 0; p < 10; ++p) {
            GameObject* pg = GameObject::Create("Panel" + std::to_string(p), &canvas->transform());
            auto* prt = pg->AddComponent<RectTransform>();
            prt->SetAnchors({0.05f, 0.05f + p * 0.09f}, {0.95f, 0.13f + p * 0.09f});
            prt->SetSizeDelta({0, 0});
            for (int i = 0; i < IMAGES / 10; ++i) {
                GameObject* g = GameObject::Create("Image" + std::to_string(i), &pg->transform());
                auto* rt = g->AddComponent<RectTransform>();
                rt->SetSizeDelta({40, 40});
                rt->SetAnchoredPosition({-400.f + i * 42.f, 0});
                auto* img = g->AddComponent<UIImage>();
                img->SetSprite(i % 2 ? panel : coin);
                img->SetType(i % 2 ? ImageType::SLICED : ImageType::SIMPLE);
                graphics.push_back(img);
                if (!fading) fading = img;
            }
            for (int i = 0; i < TEXTS / 10; ++i) {
                GameObject* g = GameObject::Create("Text" + std::to_string(i), &pg->transform());
                auto* rt = g->AddComponent<RectTransform>();
                rt->SetSizeDelta({180, 60});
                rt->SetAnchoredPosition({-360.f + i * 180.f, 40});
                auto* t = g->AddComponent<Text>();
                t->SetText(i % 2 ? "Reward <sprite=2> " + std::to_string(100 + p * 10 + i)
                                 : "Level " + std::to_string(p));
                t->SetFontSize(32);
                graphics.push_back(t);
            }
        }
        engine.Tick(1.0 / 60);
        UI::Overlay();  // glyphs rendered once, as after the first frame of a screen
    }
};

void BM_UIRebuild(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (Graphic* g : s.graphics) g->SetAllDirty();
        benchmark::DoNotOptimize(UI::Overlay().vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * (IMAGES + TEXTS));
}
BENCHMARK(BM_UIRebuild)->Unit(benchmark::kMicrosecond);

void BM_UIUnchangedFrame(benchmark::State& state) {
    Screen s;
    UI::ProcessEvents();
    UI::Overlay();
    long before = benchalloc::count;
    for (auto _ : state) {
        UI::ProcessEvents();
        benchmark::DoNotOptimize(UI::Overlay().version);
    }
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * (IMAGES + TEXTS));
}
BENCHMARK(BM_UIUnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_UIOneImageFading(benchmark::State& state) {
    Screen s;
    float a = 0;
    UI::Overlay();
    long before = benchalloc::count;
    for (auto _ : state) {
        a = a > 0.9f ? 0.f : a + 0.01f;
        s.fading->SetAlpha(a);
        UI::ProcessEvents();
        benchmark::DoNotOptimize(UI::Overlay().version);
    }
    state.counters["allocs/frame"] = double(benchalloc::count - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * (IMAGES + TEXTS));
}
BENCHMARK(BM_UIOneImageFading)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A glyph seen for the first time: outline to bitmap to distance field into the atlas.
void BM_GlyphRender(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    auto file = exe.parent_path().parent_path() / "assets/Fonts/Quicksand-Bold.ttf";
    std::unique_ptr<Font> font;
    char32_t c = 0;
    for (auto _ : state) {
        if (c % 94 == 0) {
            state.PauseTiming();
            font = Font::FromFile(file);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(font->GetGlyph(U'!' + c % 94, false).w);
        ++c;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphRender)->Unit(benchmark::kMicrosecond);

}  // namespace
