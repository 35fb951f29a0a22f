#pragma once
// Rendering tests: one offscreen window (SDL's offscreen driver, Mesa) for the
// whole test program, a fresh engine and renderer per test, and golden-image
// comparison within a tolerance.
//
// Goldens live in tests/engine/render/golden/. To regenerate them after an
// intended change of the pictures: TIPTOE_UPDATE_GOLDENS=1 build/.../tiptoe_engine_tests
// --gtest_filter='RenderGolden*', then look at them before committing. What a test
// drew is always written to <build>/render-out/ for inspection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace rendertest {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 240;

// The offscreen window, opened on first use; nullptr when GL is unavailable.
engine::Window* SharedWindow();

class RenderTest : public enginetest::EngineTest {
protected:
    engine::Renderer* renderer = nullptr;
    // A test that provokes errors on purpose says so; any other error fails it
    // (a shader that stopped compiling falls back quietly to flat colours).
    bool expectErrors = false;

    void SetUp() override;
    void TearDown() override;
    // One frame, then the picture it drew.
    engine::Image Frame();
    // Compares with golden/<name>.png (or writes it when regenerating).
    void ExpectGolden(const engine::Image& img, const std::string& name);
};

// Channel differences above `threshold` count as a differing pixel.
struct ImageDiff {
    int differing = 0;
    int maxDelta = 0;
};
ImageDiff Compare(const engine::Image& a, const engine::Image& b, int threshold);

const uint8_t* At(const engine::Image& img, int x, int y);
bool Near(const uint8_t* px, int r, int g, int b, int tolerance = 24);

}  // namespace rendertest
