#pragma once
// The headless back end: remembers every call and writes it to the event trace:
//   vibrate         {"ms": n}
//   vibrate         {"pattern": [wait, on, off, ...], "repeat": r}
//   vibrate_cancel  {}
#include <cstdint>
#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

class RecordingHaptics : public HapticsBackend {
public:
    struct Call {
        enum Kind { VIBRATE, PATTERN, CANCEL } kind;
        int64_t milliseconds = 0;
        std::vector<int64_t> pattern;
        int repeat = -1;
    };

    explicit RecordingHaptics(bool hasVibrator = true) : hasVibrator_(hasVibrator) {}
    const char* name() const override { return "recording"; }
    void Vibrate(int64_t milliseconds) override;
    void VibratePattern(std::span<const int64_t> pattern, int repeat) override;
    void Cancel() override;
    bool HasVibrator() const override { return hasVibrator_; }

    const std::vector<Call>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    bool hasVibrator_;
};

}  // namespace engine
