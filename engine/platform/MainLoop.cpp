#include "engine/platform/MainLoop.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/time/Engine.h"

namespace engine {

MainLoop::MainLoop(Engine& engine, Window* window) : engine_(engine), window_(window) {
    // Where the system stops calling frames in the background (a phone, a hidden
    // browser tab), the time away is not game time.
    windowListener_ = WindowEvents::Subscribe([this](const WindowEvent& e) {
        if (e.type == WindowEventType::ENTER_FOREGROUND) pacer_.Restart();
    });
}

MainLoop::~MainLoop() {
    WindowEvents::Unsubscribe(windowListener_);
}

bool MainLoop::Frame() {
    SdlEvents::Pump();
    if (engine_.quitRequested()) return false;
    const double measured = pacer_.Measure();
    engine_.Tick(fixedStep_ > 0 ? fixedStep_ : measured);
    if (window_) {
        window_->Present();
        // Start-up measurements look for this line.
        if (!presented_) Log::Info("first frame on screen");
        presented_ = true;
        MatchWindowDepth(engine_, *window_);
    }
    int hz = 60;
    if (window_) {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window_->sdlWindow());
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
    }
    pacer_.Wait(engine_.time().targetFrameRate, window_ && window_->vsyncActive(), hz);
    return !engine_.quitRequested();
}

void MainLoop::MatchWindowDepth(Engine& engine, Window& window) {
    const RenderSystem* renderer = engine.renderer();
    bool want = !renderer || renderer->windowNeedsDepth();
    if (want != window.depthBuffer()) window.SetDepthBuffer(want);
}

void MainLoop::Run() {
    while (Frame()) {
    }
}

}  // namespace engine
