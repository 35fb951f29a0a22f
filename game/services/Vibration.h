#pragma once
// The game's vibration: the one switch (`vibrationEnabled`, from the settings
// screen) over the engine's haptics. Every haptic touch of the game is a 25 ms
// Vibrate; only the timed vibrations obey the switch.
#include <cstdint>
#include <span>

class Vibration {
public:
    // Starts on with every run; the settings screen sets it from the saved switch at boot.
    static inline bool vibrationEnabled = true;

    // A pulse of `milliseconds`, unless the switch is off.
    static void Vibrate(int64_t milliseconds);
    static void VibratePop() { Vibrate(15); }
    static void VibratePeek() { Vibrate(25); }
    // A pattern (wait, vibrate, pause, vibrate, ... in milliseconds), looping back to
    // index `repeat` or played once with -1. Ignores the switch.
    static void Vibrate(std::span<const int64_t> pattern, int repeat);
    // Two 5 ms taps. Ignores the switch.
    static void VibrateNope();
    static void Cancel();
    static bool HasVibrator();
    // The platform's own default vibration. Ignores the switch.
    static void Vibrate();
};
