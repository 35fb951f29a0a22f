#pragma once
// Frame timing for the desktop loop: measures the real time between frames and,
// when swaps do not wait for the display, sleeps so that frames are no closer
// than 1 / target frame rate. In the browser it never sleeps: the browser calls
// one frame per animation frame.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds since the previous call (0 on the first).
    double Measure();
    // The next Measure gives 0, as the first did: for a loop that was not called
    // for a while on purpose (the app in the background), whose time stood still.
    void Restart();
    // Sleeps until 1 / targetFps after the previous deadline. No wait when
    // targetFps <= 0 or when vsync already paces at or below that rate.
    void Wait(int targetFps, bool vsyncActive, int displayHz = 60);

private:
    Clock::time_point last_{};
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace engine
