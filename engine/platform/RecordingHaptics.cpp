#include "engine/platform/RecordingHaptics.h"

#include "engine/core/Trace.h"

namespace engine {

void RecordingHaptics::Vibrate(int64_t milliseconds) {
    calls_.push_back({Call::VIBRATE, milliseconds, {}, -1});
    if (Trace::Enabled()) Trace::Emit("vibrate", {{"ms", milliseconds}});
}

void RecordingHaptics::VibratePattern(std::span<const int64_t> pattern, int repeat) {
    calls_.push_back({Call::PATTERN, 0, {pattern.begin(), pattern.end()}, repeat});
    if (Trace::Enabled()) Trace::Emit("vibrate", {{"pattern", calls_.back().pattern}, {"repeat", repeat}});
}

void RecordingHaptics::Cancel() {
    calls_.push_back({Call::CANCEL, 0, {}, -1});
    Trace::Emit("vibrate_cancel");
}

}  // namespace engine
