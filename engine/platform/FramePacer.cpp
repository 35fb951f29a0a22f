#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

double FramePacer::Measure() {
    Clock::time_point now = Clock::now();
    double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
    last_ = now;
    started_ = true;
    return dt;
}

void FramePacer::Restart() {
    started_ = false;
}

void FramePacer::Wait(int targetFps, bool vsyncActive, int displayHz) {
#if defined(__EMSCRIPTEN__)
    // The browser paces: it calls one frame per animation frame.
    (void)targetFps, (void)vsyncActive, (void)displayHz;
    return;
#endif
    if (targetFps <= 0 || (vsyncActive && targetFps >= displayHz)) {
        deadline_ = Clock::now();
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    Clock::time_point now = Clock::now();
    deadline_ += period;
    // Fell behind by more than a frame (a hitch): start counting again from now
    // rather than rushing frames to catch up.
    if (deadline_ < now - period) deadline_ = now;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace engine
