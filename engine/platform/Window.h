#pragma once
// The game's window and its GL context (SDL2).
//
// Desktop builds ask for OpenGL 3.3 core and fall back to OpenGL ES 3.0; GLES
// platforms (phones, the browser) ask for ES 3.0 only. Shaders are written once;
// the renderer picks their header from the context that is current.
//
// With `offscreen` the window is drawn into memory through SDL's offscreen video
// driver (no display needed: screenshots, golden-image tests, benchmarks). Without
// it, a machine with no display (none named, or the one named unreachable) gets no
// window: Open logs why and returns nullptr, rather than letting SDL fall back to
// that driver silently and run a window nobody sees. SDL_VIDEODRIVER=offscreen in
// the environment asks for the invisible window on purpose.
//
// The window listens to SdlEvents: it keeps Screen's size up to date, publishes
// WindowEvents, turns the close button into Application::Quit and F11 into full
// screen. Someone must call SdlEvents::Pump() once a frame (MainLoop does).
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

enum class GlApi { AUTO, DESKTOP, GLES };

struct WindowConfig {
    std::string title = "Tiptoe";
    int width = 540;  // portrait, in desktop units (pixels on a normal screen)
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullScreen = false;
    // Swap in step with the display; where that is unavailable the main loop caps
    // the frame rate at the target frame rate instead.
    bool vsync = true;
    bool offscreen = false;
    // AUTO: the platform's default. TIPTOE_GL=es in the environment forces GLES.
    GlApi api = GlApi::AUTO;
};

class Window {
public:
    // nullptr after an error on the log saying what failed (also: no display, or
    // an unreachable one) and how to run without a display.
    static std::unique_ptr<Window> Open(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window most recently opened and still open (screenshots, full screen).
    static Window* Current();

    // Shows the frame drawn since the last call.
    void Present();
    void SetFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // False with the offscreen driver (asked for or fallen back to).
    bool visible() const { return visible_; }
    bool offscreen() const { return !visible_; }
    bool gles() const { return gles_; }
    // True when swaps wait for the display (so no extra frame cap is needed).
    bool vsyncActive() const { return vsyncActive_; }
    const std::string& videoDriver() const { return driver_; }
    // Drawable size in pixels.
    int width() const;
    int height() const;
    SDL_Window* sdlWindow() const { return window_; }
    // Makes this window's context current again (after another was made current).
    bool MakeCurrent();
    // Leaves no context current on this thread (drawing must then wait).
    void ReleaseCurrent();
    // Destroys the GL context and makes a new one, as a phone may after a pause.
    // Publishes CONTEXT_LOST before and CONTEXT_RESTORED after.
    bool RecreateContext();
    // Whether the window's own framebuffer has a depth (and stencil) buffer; it
    // does when opened. Changing it makes the window again (a window's pixel
    // format is fixed when it is made) with a fresh context, publishing
    // CONTEXT_LOST before and CONTEXT_RESTORED after. The renderer asks for a
    // window without one where that makes its copy of a scaled scene cheaper
    // (RenderSystem::windowNeedsDepth; MainLoop follows it). False when no new
    // window could be made (the old one then stays, with a new context, and
    // later changes are refused without trying).
    bool depthBuffer() const { return depthBuffer_; }
    bool SetDepthBuffer(bool on);

private:
    Window() = default;
    bool CreateContext(GlApi api);
    void UpdateScreen();
    void OnEvent(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
    std::string title_;
    bool depthBuffer_ = true;
    bool depthSwitchRefused_ = false;
    bool visible_ = true;
    bool gles_ = false;
    bool vsync_ = true;
    bool vsyncActive_ = false;
    bool fullScreen_ = false;
    int eventListener_ = 0;
};

}  // namespace engine
