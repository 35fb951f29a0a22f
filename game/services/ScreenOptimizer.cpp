#include "game/services/ScreenOptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/time/Engine.h"
#include "engine/ui/Text.h"

using engine::Screen;

ENGINE_REGISTER_COMPONENT(ScreenOptimizer, r) {
    r.Field("deltaTime", &ScreenOptimizer::deltaTime)
        .Field("fpsText", &ScreenOptimizer::fpsText)
        .Field("avgFpsText", &ScreenOptimizer::avgFpsText)
        .Field("reso", &ScreenOptimizer::reso)
        .Field("resoAfter", &ScreenOptimizer::resoAfter);
}

namespace {

// The smallest whole number not below `v`, as text. Written from the double so
// that a frame rate of infinity (a paused game smooths its frame time towards 0)
// reads "inf" instead of overflowing an integer.
int WriteCeil(char* out, size_t size, float v) {
    return std::snprintf(out, size, "%.0f", std::ceil(static_cast<double>(v)));
}

// ceil(size * num / den) in integers, so 1080 x 21/30 is exactly 756.
int ScaledSide(int size, int num, int den) {
    long long n = static_cast<long long>(size) * num;
    return static_cast<int>((n + den - 1) / den);
}

}  // namespace

void ScreenOptimizer::Start() {
    scrWidth = Screen::width();
    scrHeight = Screen::height();
    if (reso) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Resolution\n%dx%d", scrWidth, scrHeight);
        reso->SetText(buf);
    }
}

void ScreenOptimizer::Update() {
    float dt = engine::Time::deltaTime();
    Sample(dt);
    if (!checkFPS) return;
    // A running check samples twice a frame: its 3 s go by at twice the speed.
    Sample(dt);
    if (scrn) return;
    ++fCount;
    aFps += fps;
    if (t >= CHECK_SECONDS) {
        checkFPS = false;
        scrn = true;
        ChangeScreenResolution(fps);
    }
}

void ScreenOptimizer::Sample(float dt) {
    t += dt;
    deltaTime += (dt - deltaTime) * 0.1f;
    fps = 1.f / deltaTime;
    if (fpsText) {
        char buf[48] = "FPS: ";
        WriteCeil(buf + 5, sizeof buf - 5, fps);
        fpsText->SetText(buf);
    }
}

void ScreenOptimizer::CheckFPS() {
    if (!firstCheck) checkFPS = true;
    firstCheck = true;
}

void ScreenOptimizer::ChangeScreenResolution(float _fps) {
    float average = aFps / static_cast<float>(fCount);
    // ceil(fps) / 30 kept as a fraction of whole numbers, clamped to 12/30 .. 30/30.
    double whole = std::ceil(static_cast<double>(_fps));
    int num = 30;
    if (whole < TARGET_FPS) num = std::max(12, static_cast<int>(std::max(whole, 0.0)));
    SetScaled(num, 30);
    if (avgFpsText) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "AVGFPS:\n%g", static_cast<double>(average));
        avgFpsText->SetText(buf);
    }
    WriteResoAfter("");
}

void ScreenOptimizer::ChangeResolutionTo75() {
    SetScaled(3, 4);
    WriteResoAfter("\n75%");
}

void ScreenOptimizer::ChangeResolution50() {
    SetScaled(1, 2);
    WriteResoAfter("\n50%");
}

void ScreenOptimizer::ChangeResolutionNormal() {
    SetScaled(1, 1);
    WriteResoAfter("\n100%");
}

void ScreenOptimizer::SetScaled(int num, int den) {
    // The window keeps its full-screen state: only the drawing surface changes.
    Screen::SetResolution(ScaledSide(scrWidth, num, den), ScaledSide(scrHeight, num, den),
                          Screen::fullScreen());
}

void ScreenOptimizer::WriteResoAfter(const char* suffix) {
    if (!resoAfter) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "ResoAfter\n%dx%d%s", Screen::width(), Screen::height(), suffix);
    resoAfter->SetText(buf);
}
