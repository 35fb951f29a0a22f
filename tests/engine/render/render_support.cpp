/*
 * Gives rendering tests one shared offscreen window, a new renderer for each test and the means to
 * check the pixels it draws. SetUp makes the window's context current before it builds the
 * renderer and hands it to the engine, and Frame then ticks once and reads the picture back.
 * ExpectGolden compares such a picture with a stored one through Compare, or stores it anew when
 * TIPTOE_UPDATE_GOLDENS asks for that. TearDown fails a test that logged an error, unless it set
 * expectErrors.
 */
#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/ShaderSources.h"

using namespace engine;

namespace rendertest {

Window* SharedWindow() {
    // Never closed: closing unloads the GL driver, whose leftovers the leak
    // checker then reports from an unknown module.
    static Window* window = [] {
        WindowConfig c;
        c.width = WIDTH;
        c.height = HEIGHT;
        c.offscreen = true;
        c.vsync = false;
        c.resizable = false;
        LogCapture quiet;  // the window's start-up line is no test's business
        // A failed opening leaves null in the static, so it is not tried again and each test
        // skips.
        return Window::Open(c).release();
    }();
    return window;
}

void RenderTest::SetUp() {
    Window* w = SharedWindow();
    if (!w)
        GTEST_SKIP()
            << "no offscreen GL context (SDL offscreen driver with Mesa/EGL); rendering tests skipped";
    w->MakeCurrent();
    Screen::SetDrawableSize(w->width(), w->height(), w->width(), w->height(), 96.f);
    auto r = std::make_unique<Renderer>();
    // The plain pointer is taken before the engine becomes the owner.
    renderer = r.get();
    engine.SetRenderer(std::move(r));
}

void RenderTest::TearDown() {
    if (!expectErrors) {
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::ERROR) << line.text;
    }
    gl::ClearOverrides();
}

Image RenderTest::Frame() {
    engine.Tick(1.0 / 60.0);
    Image img;
    EXPECT_TRUE(renderer->ReadFrame(img));
    return img;
}

ImageDiff Compare(const Image& a, const Image& b, int threshold) {
    ImageDiff d;
    if (a.width() != b.width() || a.height() != b.height()) {
        // One more than the number of pixels, so pictures of different sizes exceed any share
        // allowed as a limit.
        d.differing = a.width() * a.height() + 1;
        return d;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint8_t* p = a.Pixel(x, y);
            const uint8_t* q = b.Pixel(x, y);
            int m = 0;
            // The largest difference of red, green and blue counts; alpha is ignored.
            for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(int(p[c]) - int(q[c])));
            d.maxDelta = std::max(d.maxDelta, m);
            if (m > threshold) ++d.differing;
        }
    }
    return d;
}

void RenderTest::ExpectGolden(const Image& img, const std::string& name) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(TIPTOE_BINARY_DIR) / "render-out";
    fs::create_directories(out);
    // Saved before the comparison, so the picture is there to look at when that fails.
    img.SavePNG(out / (name + ".png"));
    fs::path golden = fs::path(TIPTOE_SOURCE_DIR) / "tests/engine/render/golden" / (name + ".png");
    const char* update = std::getenv("TIPTOE_UPDATE_GOLDENS");
    if (update && *update && std::string(update) != "0") {
        ASSERT_TRUE(img.SavePNG(golden));
        return;
    }
    Image expected;
    ASSERT_TRUE(expected.LoadFile(golden))
        << "missing golden " << golden << " (TIPTOE_UPDATE_GOLDENS=1 makes it)";
    // Rasterisers differ by a few levels at edges; a real change moves many pixels.
    ImageDiff d = Compare(img, expected, 12);
    // Up to one pixel in 200 may differ: 320 of a picture of 64000.
    EXPECT_LE(d.differing, img.width() * img.height() / 200)
        << name << ": " << d.differing << " pixels differ (max delta " << d.maxDelta << "); see "
        << out / name << ".png";
}

const uint8_t* At(const Image& img, int x, int y) {
    return img.Pixel(x, y);
}

bool Near(const uint8_t* px, int r, int g, int b, int tolerance) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

}  // namespace rendertest
