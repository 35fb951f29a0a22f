#pragma once
// Opening the first window with a GL context spends most of its time loading
// the GL driver (with a software rasteriser: the driver and its code generator,
// tens of megabytes to map and link). GlDriverWarmUp starts that load on a helper
// thread, so it runs while the rest of start-up (the saved game, the video
// subsystem) does; the window's own context then finds the driver loaded.
// Best effort and silent: where there is no EGL, or no display without a window
// system, it does nothing. Meant for a visible window; should the window end up
// on SDL's offscreen driver, which shares the same display, that display stays.
#include <thread>

namespace engine {

class GlDriverWarmUp {
public:
    GlDriverWarmUp();
    // Waits for the helper and lets go of what it opened (Finish, if not yet called).
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Call once the window's context exists: the driver stays loaded by it.
    void Finish();

private:
    std::thread helper_;
    [[maybe_unused]] void* display_ = nullptr;  // unused where there is nothing to load
};

}  // namespace engine
