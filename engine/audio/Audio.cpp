#include "engine/audio/Audio.h"

#include <string>

#include "engine/core/Log.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Services.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    uint32_t generation = 1;
    bool paused = false;
};
// This engine's (see engine/core/Services.h).
State& S() {
    return EngineServices::Current().Get<State>();
}
}  // namespace

std::unique_ptr<AudioBackend> Audio::OpenDevice() {
    if (auto mixer = MixerAudioBackend::Open()) {
        // The moment its output starts: what lines a recording of it up with the trace.
        Log::Info(std::string("sound device open (") + mixer->driver() + ")");
        return mixer;
    }
    return std::make_unique<SilentAudioBackend>();
}

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    // The old back end goes first, so its voices are silent before new ones start.
    s.backend.reset();
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++s.generation;
    if (s.paused) s.backend->SetPaused(true);
}

AudioBackend& Audio::backend() {
    return *S().backend;
}

uint32_t Audio::generation() {
    return S().generation;
}

void Audio::SetPaused(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    S().backend->SetPaused(paused);
}

bool Audio::paused() {
    return S().paused;
}

}  // namespace engine
