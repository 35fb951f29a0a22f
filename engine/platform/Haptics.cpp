#include "engine/platform/Haptics.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/time/Engine.h"

namespace engine {

namespace {

class NoHaptics : public HapticsBackend {
public:
    const char* name() const override { return "none"; }
    void Vibrate(int64_t) override {}
    void VibratePattern(std::span<const int64_t>, int) override {}
    void Cancel() override {}
    bool HasVibrator() const override { return false; }
};

struct State {
    std::unique_ptr<HapticsBackend> backend = std::make_unique<NoHaptics>();
    std::vector<int64_t> pattern;  // reused: checked copy of the caller's pattern
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}

}  // namespace

void Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
    if (S().backend) S().backend->Cancel();
    S().backend = backend ? std::move(backend) : std::make_unique<NoHaptics>();
}

HapticsBackend& Haptics::backend() {
    return *S().backend;
}

void Haptics::AttachTo(Engine& engine) {
    engine.AddFrameStartHook([] { Haptics::backend().Update(); });
}

void Haptics::Vibrate(int64_t milliseconds) {
    if (milliseconds > 0) backend().Vibrate(milliseconds);
}

void Haptics::VibrateDefault() {
    backend().Vibrate(DEFAULT_MILLISECONDS);
}

void Haptics::VibratePattern(std::span<const int64_t> pattern, int repeat) {
    if (pattern.empty()) return;
    auto& p = S().pattern;
    p.assign(pattern.begin(), pattern.end());
    for (auto& v : p) v = v < 0 ? 0 : v;
    // The phone's vibrator throws on a repeat index past the end; play once instead.
    if (repeat < -1 || repeat >= static_cast<int>(p.size())) {
        Log::Warning("vibration pattern of " + std::to_string(p.size()) + " entries cannot repeat from " +
                     std::to_string(repeat) + ": played once");
        repeat = -1;
    }
    backend().VibratePattern(p, repeat);
}

void Haptics::Cancel() {
    backend().Cancel();
}

bool Haptics::HasVibrator() {
    return backend().HasVibrator();
}

}  // namespace engine
