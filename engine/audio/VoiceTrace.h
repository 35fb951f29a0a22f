#pragma once
// The trace's sound events, the same from every back end: `sfx` for an audible
// one-shot, `bgm` for a source's own clip (docs/scripting.md). Only for a
// listening trace: without one, starting a voice allocates nothing.
#include "engine/audio/AudioBackend.h"

namespace engine {

void TraceVoiceStart(const AudioClip& clip, const VoiceParams& params);

}  // namespace engine
