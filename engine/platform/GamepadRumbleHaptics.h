#pragma once
// Desktop vibration: rumble on every connected gamepad that can rumble (the pads
// input has opened). With no such pad there is no vibrator and calls do nothing.
#include "engine/platform/Haptics.h"
#include "engine/platform/PulseSchedule.h"

namespace engine {

class GamepadRumbleHaptics : public HapticsBackend {
public:
    const char* name() const override { return "gamepad rumble"; }
    void Vibrate(int64_t milliseconds) override;
    void VibratePattern(std::span<const int64_t> pattern, int repeat) override;
    void Cancel() override;
    bool HasVibrator() const override;
    void Update() override;

private:
    PulseSchedule schedule_;
};

}  // namespace engine
