#pragma once
// Vibration: a timed pulse, a pattern, cancel, and whether there is anything to
// vibrate. One back end is installed for the run:
//   phones   the vibrator service (engine/platform/android, built only there)
//   desktop  rumble of the connected gamepads, when there are any
//   headless the recording back end, which writes every call to the event trace
// Durations are milliseconds. A pattern reads: wait, vibrate, pause, vibrate, ...;
// `repeat` is the index to loop back to at its end, or -1 to play it once.
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class Engine;

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual const char* name() const = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    // `pattern` holds no negative values and `repeat` is -1 or an index into it
    // (the service checks both).
    virtual void VibratePattern(std::span<const int64_t> pattern, int repeat) = 0;
    virtual void Cancel() = 0;
    virtual bool HasVibrator() const = 0;
    // Once a frame: back ends that can only start pulses step patterns here.
    virtual void Update() {}
};

class Haptics {
public:
    // The platform's own vibration when asked for none in particular.
    static constexpr int64_t DEFAULT_MILLISECONDS = 400;

    // The platform's back end: the vibrator on phones, gamepad rumble elsewhere.
    static std::unique_ptr<HapticsBackend> OpenDevice();
    // Replaces the back end (nullptr: none, which has no vibrator and does nothing).
    static void Install(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend& backend();
    // Steps patterns once a frame, at the start of every frame of `engine`.
    static void AttachTo(Engine& engine);

    // A duration of 0 or less does nothing.
    static void Vibrate(int64_t milliseconds);
    static void VibrateDefault();
    // Negative entries count as 0; a repeat index outside the pattern plays it once
    // (after a warning). An empty pattern does nothing.
    static void VibratePattern(std::span<const int64_t> pattern, int repeat = -1);
    static void Cancel();
    static bool HasVibrator();
};

}  // namespace engine
