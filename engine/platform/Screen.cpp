#include "engine/platform/Screen.h"

#include "engine/core/Services.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct State {
    int drawableW = Screen::DEFAULT_WIDTH, drawableH = Screen::DEFAULT_HEIGHT;
    int windowW = Screen::DEFAULT_WIDTH, windowH = Screen::DEFAULT_HEIGHT;
    float dpi = 96.f;
    // The resolution asked for, or 0 for "the drawable size".
    int requestedW = 0, requestedH = 0;
    float scaleX = 1.f, scaleY = 1.f;
    bool fullScreen = false;
    int sleepTimeout = Screen::NEVER_SLEEP;
    std::function<void(bool)> fullScreenHandler;
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}
// Larger than the window is allowed (the scene is then scaled down: supersampling).
constexpr int MAX_SIDE = 8192;
int ClampSide(int v) {
    return std::clamp(v, 1, MAX_SIDE);
}
}  // namespace

int Screen::width() {
    return S().requestedW > 0 ? S().requestedW : S().drawableW;
}
int Screen::height() {
    return S().requestedH > 0 ? S().requestedH : S().drawableH;
}
int Screen::drawableWidth() {
    return S().drawableW;
}
int Screen::drawableHeight() {
    return S().drawableH;
}
int Screen::windowWidth() {
    return S().windowW;
}
int Screen::windowHeight() {
    return S().windowH;
}
float Screen::dpi() {
    return S().dpi;
}

void Screen::SetResolution(int w, int h, bool fullScreen) {
    State& s = S();
    if (fullScreen != s.fullScreen) SetFullScreen(fullScreen);
    s.requestedW = ClampSide(w);
    s.requestedH = ClampSide(h);
    if (s.requestedW == s.drawableW && s.requestedH == s.drawableH) {
        ResetResolution();
        return;
    }
    s.scaleX = s.drawableW > 0 ? static_cast<float>(s.requestedW) / static_cast<float>(s.drawableW) : 1.f;
    s.scaleY = s.drawableH > 0 ? static_cast<float>(s.requestedH) / static_cast<float>(s.drawableH) : 1.f;
}

void Screen::ResetResolution() {
    S().requestedW = S().requestedH = 0;
    S().scaleX = S().scaleY = 1.f;
}

float Screen::renderScaleX() {
    return S().drawableW > 0 ? static_cast<float>(width()) / static_cast<float>(S().drawableW) : 1.f;
}
float Screen::renderScaleY() {
    return S().drawableH > 0 ? static_cast<float>(height()) / static_cast<float>(S().drawableH) : 1.f;
}

bool Screen::fullScreen() {
    return S().fullScreen;
}

void Screen::SetFullScreen(bool on) {
    S().fullScreen = on;
    if (S().fullScreenHandler) S().fullScreenHandler(on);
}

int Screen::sleepTimeout() {
    return S().sleepTimeout;
}

void Screen::SetSleepTimeout(int seconds) {
    S().sleepTimeout = seconds;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (seconds == NEVER_SLEEP)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Screen::SetDrawableSize(int w, int h, int windowW, int windowH, float dpi) {
    State& s = S();
    s.drawableW = std::max(w, 0);
    s.drawableH = std::max(h, 0);
    s.windowW = std::max(windowW, 0);
    s.windowH = std::max(windowH, 0);
    if (dpi > 0 && std::isfinite(dpi)) s.dpi = dpi;
    if (s.requestedW > 0) {
        // Keep the fraction asked for; rounding up so that a fraction never loses a pixel.
        s.requestedW =
            ClampSide(static_cast<int>(std::ceil(s.scaleX * static_cast<float>(s.drawableW) - 1e-3f)));
        s.requestedH =
            ClampSide(static_cast<int>(std::ceil(s.scaleY * static_cast<float>(s.drawableH) - 1e-3f)));
    }
}

void Screen::SetFullScreenHandler(std::function<void(bool)> fn) {
    S().fullScreenHandler = std::move(fn);
}

void Screen::Reset() {
    auto handler = std::move(S().fullScreenHandler);
    S() = State{};
    S().fullScreenHandler = std::move(handler);
}

}  // namespace engine
