#pragma once
// The phone's vibrator service over JNI. Built only for Android (the desktop
// build leaves engine/platform/android out); the application needs the
// android.permission.VIBRATE permission in its manifest.
#include <memory>

#include "engine/platform/Haptics.h"

namespace engine {

// The vibrator of the running activity; a back end with no vibrator (after a
// warning) when the service cannot be reached.
std::unique_ptr<HapticsBackend> MakeAndroidHaptics();

}  // namespace engine
