#pragma once
// Steps a vibration pattern (wait, on, off, on, ... in ms, with a repeat index)
// on a clock, for devices that can only be told "pulse for n ms now" (gamepad
// rumble). Pulses that begin and end between two steps still fire, merged into
// one pulse of at least the minimum length a motor can render.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PulseSchedule {
public:
    explicit PulseSchedule(int64_t minPulseMs = 20) : minPulseMs_(minPulseMs) {}

    void Start(std::span<const int64_t> pattern, int repeat, int64_t nowMs);
    void Clear() { active_ = false; }
    bool active() const { return active_; }
    // Advances to `nowMs`; the length of the pulse to start now, or 0 for none.
    int64_t Advance(int64_t nowMs);

private:
    std::vector<int64_t> pattern_;
    int repeat_ = -1;
    int64_t cycleMs_ = 0;  // length of the repeated part
    size_t index_ = 0;
    int64_t segmentStart_ = 0;
    bool fired_ = false;
    bool active_ = false;
    int64_t minPulseMs_;
};

}  // namespace engine
