#include "engine/audio/VoiceTrace.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Trace.h"

namespace engine {

void TraceVoiceStart(const AudioClip& clip, const VoiceParams& params) {
    if (!Trace::Enabled()) return;
    if (params.oneShot) {
        if (!params.muted && params.volume > 0) Trace::Emit("sfx", {{"clip", clip.name()}});
        return;
    }
    nlohmann::ordered_json fields = {{"clip", clip.name()}, {"loop", params.loop}};
    if (params.muted) fields["muted"] = true;
    Trace::Emit("bgm", fields);
}

}  // namespace engine
