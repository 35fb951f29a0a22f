#include "engine/platform/PulseSchedule.h"

#include <algorithm>
#include <numeric>

namespace engine {

void PulseSchedule::Start(std::span<const int64_t> pattern, int repeat, int64_t nowMs) {
    pattern_.assign(pattern.begin(), pattern.end());
    for (auto& v : pattern_) v = std::max<int64_t>(v, 0);
    repeat_ = repeat >= 0 && static_cast<size_t>(repeat) < pattern_.size() ? repeat : -1;
    cycleMs_ = repeat_ < 0 ? 0 : std::accumulate(pattern_.begin() + repeat_, pattern_.end(), int64_t{0});
    index_ = 0;
    segmentStart_ = nowMs;
    fired_ = false;
    active_ = !pattern_.empty();
}

int64_t PulseSchedule::Advance(int64_t nowMs) {
    int64_t pulseEnd = -1;
    while (active_) {
        int64_t length = pattern_[index_];
        bool on = index_ % 2 == 1;
        if (on && length > 0 && !fired_) {
            pulseEnd = std::max(pulseEnd, segmentStart_ + length);
            fired_ = true;
        }
        if (segmentStart_ + length > nowMs) break;  // inside this segment
        segmentStart_ += length;
        fired_ = false;
        if (++index_ < pattern_.size()) continue;
        if (repeat_ < 0 || cycleMs_ == 0) {
            active_ = false;
            break;
        }
        index_ = static_cast<size_t>(repeat_);
        // After a long gap (a hidden window) skip whole cycles rather than walk them.
        if (nowMs - segmentStart_ > cycleMs_) segmentStart_ += (nowMs - segmentStart_) / cycleMs_ * cycleMs_;
    }
    if (pulseEnd < 0) return 0;
    return std::max(pulseEnd - nowMs, minPulseMs_);
}

}  // namespace engine
