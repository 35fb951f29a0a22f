#pragma once
// The desktop shell's frame: pump SDL events, Engine::Tick with the measured
// real time, show the frame, pace to the target frame rate. One call is one frame
// and never blocks beyond the pacing sleep, so a browser's frame callback can
// call Frame() in place of Run().
#include "engine/platform/FramePacer.h"

namespace engine {

class Engine;
class Window;

class MainLoop {
public:
    // `window` may be null (headless: no present, no pacing by vsync).
    MainLoop(Engine& engine, Window* window);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    // One frame; false once the application was asked to quit.
    bool Frame();
    // Frames until quit.
    void Run();
    // Every frame advances the game by `dt` real seconds, however long it took
    // (0: the measured time). A scripted run in a window or a browser then steps
    // exactly as a headless one, at whatever rate the frames come.
    void SetFixedStep(double dt) { fixedStep_ = dt; }
    // Gives the window a depth buffer, or takes it away, as the renderer needs
    // (RenderSystem::windowNeedsDepth). Frame does it after each present.
    static void MatchWindowDepth(Engine& engine, Window& window);

private:
    Engine& engine_;
    Window* window_;
    FramePacer pacer_;
    bool presented_ = false;
    double fixedStep_ = 0;
    int windowListener_ = 0;
};

}  // namespace engine
