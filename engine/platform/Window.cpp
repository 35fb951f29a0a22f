#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/WindowEvents.h"
#include "engine/time/Engine.h"

namespace engine {

namespace {
Window* current = nullptr;

constexpr const char* HOW_TO_RUN_WITHOUT_DISPLAY =
    "To run with no display, start headless (--headless: nothing is drawn) or draw offscreen on purpose "
    "(SDL_VIDEODRIVER=offscreen: screenshots work, nothing is shown).";

bool PlatformIsGles() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(TIPTOE_GLES)
    return true;
#else
    return false;
#endif
}

// Why SDL found no display: none named, or the one named cannot be reached.
std::string NoDisplayReason() {
    std::string named;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) named += std::string(named.empty() ? "" : ", ") + var + "=" + v;
    }
    if (named.empty()) return "could not open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset).";
    return "could not open a window: the display cannot be reached (" + named + "; is its server running?).";
}

bool EnvAsksFor(const char* var, const char* value) {
    const char* v = std::getenv(var);
    return v && SDL_strcasecmp(v, value) == 0;
}

void SetContextAttributes(bool gles, bool depth) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}
}  // namespace

Window* Window::Current() {
    return current;
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
    bool wantOffscreen = config.offscreen;
    if (wantOffscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("could not open a window: ") + SDL_GetError() + ". " +
                   HOW_TO_RUN_WITHOUT_DISPLAY);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->driver_ = driver ? driver : "";
    w->visible_ = w->driver_ != "offscreen" && w->driver_ != "dummy";
    // SDL falls back to a driver that draws into memory when it finds no display: a
    // window nobody would see, and a game nobody could stop. Only a caller (or
    // SDL_VIDEODRIVER) that asks for such a driver gets one.
    if (!w->visible_ && !wantOffscreen && !EnvAsksFor("SDL_VIDEODRIVER", w->driver_.c_str())) {
        Log::Error(NoDisplayReason() + " " + HOW_TO_RUN_WITHOUT_DISPLAY);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (!w->visible_) flags |= SDL_WINDOW_HIDDEN;

    GlApi api = config.api;
    if (api == GlApi::AUTO)
        api = (PlatformIsGles() || EnvAsksFor("TIPTOE_GL", "es")) ? GlApi::GLES : GlApi::AUTO;
    SetContextAttributes(api == GlApi::GLES, true);
    w->title_ = config.title;
    w->window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width > 0 ? config.width : 1, config.height > 0 ? config.height : 1, flags);
    if (!w->window_) {
        Log::Error(std::string("could not open a window: ") + SDL_GetError() + ". " +
                   HOW_TO_RUN_WITHOUT_DISPLAY);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->vsync_ = config.vsync;
    if (!w->CreateContext(api)) {
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Window* raw = w.get();
    w->eventListener_ = SdlEvents::Subscribe([raw](const SDL_Event& e) { raw->OnEvent(e); });
    Screen::SetFullScreenHandler([raw](bool on) {
        if (SDL_SetWindowFullscreen(raw->window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            raw->fullScreen_ = on;
        raw->UpdateScreen();
    });
    current = raw;
    w->UpdateScreen();
    if (config.fullScreen) w->SetFullScreen(true);
    Log::Info("window " + std::to_string(w->width()) + "x" + std::to_string(w->height()) + " on \"" +
              w->driver_ + "\", " + (w->gles_ ? "OpenGL ES" : "OpenGL") +
              (w->vsyncActive_ ? ", vsync" : ", no vsync"));
    return w;
}

bool Window::CreateContext(GlApi api) {
    // Desktop first (AUTO/DESKTOP), then ES where the desktop profile is missing.
    const bool tries[2] = {api != GlApi::GLES, api != GlApi::DESKTOP};
    std::string errors;
    for (int i = 0; i < 2 && !context_; ++i) {
        if (!tries[i]) continue;
        bool gles = i == 1;
        SetContextAttributes(gles, depthBuffer_);
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = gles;
        } else {
            errors += std::string(gles ? " OpenGL ES 3.0: " : " OpenGL 3.3 core: ") + SDL_GetError() + ".";
        }
    }
    if (!context_) {
        Log::Error("could not create a GL context:" + errors + " " + HOW_TO_RUN_WITHOUT_DISPLAY);
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    vsyncActive_ = false;
    if (vsync_) {
        // Adaptive first (a late frame tears instead of waiting a whole refresh).
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        // The offscreen driver has no display to wait for.
        vsyncActive_ = visible_ && SDL_GL_GetSwapInterval() != 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

Window::~Window() {
    if (current == this) current = nullptr;
    SdlEvents::Unsubscribe(eventListener_);
    Screen::SetFullScreenHandler(nullptr);
    if (context_) {
        // Everything made in this context goes with it.
        WindowEvents::Publish({WindowEventType::CONTEXT_LOST});
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullScreen(bool on) {
    Screen::SetFullScreen(on);  // calls back into the handler installed by Open
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool Window::MakeCurrent() {
    return context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::ReleaseCurrent() {
    SDL_GL_MakeCurrent(window_, nullptr);
}

bool Window::RecreateContext() {
    WindowEvents::Publish({WindowEventType::CONTEXT_LOST});
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (!CreateContext(gles_ ? GlApi::GLES : GlApi::DESKTOP)) return false;
    WindowEvents::Publish({WindowEventType::CONTEXT_RESTORED, width(), height()});
    return true;
}

bool Window::SetDepthBuffer(bool on) {
    if (on == depthBuffer_ || !window_) return true;
    if (depthSwitchRefused_) return false;  // tried once: not every frame again
    // A window's pixel format is fixed when it is made: a new window takes the
    // old one's place, where it was, as large, with the same flags. The old one
    // goes only once the new one stands, so the application never has no window.
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const Uint32 kept = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_MAXIMIZED;
    const Uint32 flags = SDL_WINDOW_OPENGL | (SDL_GetWindowFlags(window_) & kept);
    const GlApi api = gles_ ? GlApi::GLES : GlApi::DESKTOP;
    WindowEvents::Publish({WindowEventType::CONTEXT_LOST});
    SDL_GL_MakeCurrent(window_, nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    SetContextAttributes(gles_, on);
    SDL_Window* made = SDL_CreateWindow(title_.c_str(), x, y, w, h, flags);
    bool ok = made != nullptr;
    if (made) {
        SDL_DestroyWindow(window_);
        window_ = made;
        depthBuffer_ = on;
        Log::Info(std::string("window made again ") + (on ? "with" : "without") + " a depth buffer");
    } else {
        depthSwitchRefused_ = true;
        Log::Warning(std::string("could not make the window again ") + (on ? "with" : "without") +
                     " a depth buffer: " + SDL_GetError() + "; the old one stays");
    }
    if (!CreateContext(api)) return false;
    UpdateScreen();
    WindowEvents::Publish({WindowEventType::CONTEXT_RESTORED, width(), height()});
    return ok;
}

void Window::UpdateScreen() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    Screen::SetDrawableSize(dw, dh, ww, wh, ddpi);
}

void Window::OnEvent(const SDL_Event& e) {
    auto publish = [this](WindowEventType t) { WindowEvents::Publish({t, width(), height()}); };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (Engine::HasCurrent()) Application::Quit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            publish(WindowEventType::ENTER_BACKGROUND);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            publish(WindowEventType::ENTER_FOREGROUND);
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullScreen(!fullScreen_);
            return;
        case SDL_WINDOWEVENT:
            break;
        default:
            return;
    }
    if (e.window.windowID != SDL_GetWindowID(window_)) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
            publish(WindowEventType::SHOWN);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            publish(WindowEventType::HIDDEN);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            publish(WindowEventType::MINIMIZED);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            publish(WindowEventType::MAXIMIZED);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            publish(WindowEventType::RESTORED);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            publish(WindowEventType::FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            publish(WindowEventType::FOCUS_LOST);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen();
            publish(WindowEventType::RESIZED);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            publish(WindowEventType::CLOSE_REQUESTED);
            break;
        default:
            break;
    }
}

}  // namespace engine
