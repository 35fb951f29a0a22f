#pragma once
// The short feedback every button handler of the screens begins with: a sound
// effect and a 25 ms pulse (silent while the vibration switch is off). Each
// screen calls the two in the order its handler wants.
#include <cstdint>

#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"

namespace feedback {

constexpr int64_t PULSE_MS = 25;

inline void Sound(SFX sfx) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sfx);
}
inline void Pulse() {
    Vibration::Vibrate(PULSE_MS);
}

}  // namespace feedback
