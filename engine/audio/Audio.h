#pragma once
// The audio service: one installed back end for the whole run.
//
//   Audio::Install(Audio::OpenDevice());                    // window build
//   Audio::Install(std::make_unique<RecordingAudioBackend>());  // headless
//   Audio::SetPaused(true);                                 // window hidden
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    // The mixer on the default device; when it cannot open, closes audio, selects
    // SDL's dummy driver and opens again, and says once that the game runs
    // without sound. The silent back end if even that fails.
    static std::unique_ptr<AudioBackend> OpenDevice();
    // Replaces the back end (nullptr: silent). Voices of the old one are gone;
    // sources notice through generation(). The pause state carries over.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // The silent back end until one is installed.
    static AudioBackend& backend();
    // Bumped by every Install.
    static uint32_t generation();

    // Pauses every voice, music and effects alike (and those started while paused).
    static void SetPaused(bool paused);
    static bool paused();
};

}  // namespace engine
