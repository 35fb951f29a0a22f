#include "game/services/Vibration.h"

#include <array>

#include "engine/platform/Haptics.h"

void Vibration::Vibrate(int64_t milliseconds) {
    if (!vibrationEnabled) return;
    engine::Haptics::Vibrate(milliseconds);
}

void Vibration::Vibrate(std::span<const int64_t> pattern, int repeat) {
    engine::Haptics::VibratePattern(pattern, repeat);
}

void Vibration::VibrateNope() {
    static constexpr std::array<int64_t, 4> NOPE = {0, 5, 5, 5};
    Vibrate(NOPE, -1);
}

void Vibration::Cancel() {
    engine::Haptics::Cancel();
}

bool Vibration::HasVibrator() {
    return engine::Haptics::HasVibrator();
}

void Vibration::Vibrate() {
    engine::Haptics::VibrateDefault();
}
