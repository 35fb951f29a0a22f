// Which vibration back end this platform has.
#include "engine/platform/Haptics.h"

#ifdef __ANDROID__
#include "engine/platform/android/AndroidHaptics.h"
#else
#include "engine/platform/GamepadRumbleHaptics.h"
#endif

namespace engine {

std::unique_ptr<HapticsBackend> Haptics::OpenDevice() {
#ifdef __ANDROID__
    return MakeAndroidHaptics();
#else
    return std::make_unique<GamepadRumbleHaptics>();
#endif
}

}  // namespace engine
