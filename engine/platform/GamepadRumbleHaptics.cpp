#include "engine/platform/GamepadRumbleHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/SdlGamepads.h"

namespace engine {

namespace {

// Both motors at three quarters: strong enough to feel, short of a rattle.
constexpr Uint16 STRENGTH = 0xC000;

void RumbleAll(Uint16 strength, int64_t milliseconds) {
    Uint32 ms = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, 0xffffffffLL));
    for (SDL_GameController* c : input_detail::OpenControllers())
        SDL_GameControllerRumble(c, strength, strength, ms);
}

int64_t NowMs() {
    return static_cast<int64_t>(SDL_GetTicks64());
}

}  // namespace

void GamepadRumbleHaptics::Vibrate(int64_t milliseconds) {
    schedule_.Clear();
    RumbleAll(STRENGTH, milliseconds);
}

void GamepadRumbleHaptics::VibratePattern(std::span<const int64_t> pattern, int repeat) {
    RumbleAll(0, 0);
    schedule_.Start(pattern, repeat, NowMs());
    Update();
}

void GamepadRumbleHaptics::Cancel() {
    schedule_.Clear();
    RumbleAll(0, 0);
}

bool GamepadRumbleHaptics::HasVibrator() const {
    for (SDL_GameController* c : input_detail::OpenControllers())
        if (SDL_GameControllerHasRumble(c)) return true;
    return false;
}

void GamepadRumbleHaptics::Update() {
    if (!schedule_.active()) return;
    if (int64_t pulse = schedule_.Advance(NowMs())) RumbleAll(STRENGTH, pulse);
}

}  // namespace engine
